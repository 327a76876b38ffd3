#pragma once

#include "platform/FnKeyMode.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace pulcro {

// A top-row mode kept in small sysfs files holding one number each (a module parameter, a
// device attribute), all of one kind. A value is kept exactly as read: one this program does not
// know counts as not sending function keys and is written back as it was. Written straight to the
// file, never through a shell or a helper program; where the process may not write it, writes do
// nothing. Main thread only.
class SysfsTopRowMode final : public FnKeyMode {
public:
    // What the numbers of one kind of file mean: those under which the top row sends F1..F12,
    // and the one a lock writes to have it send them.
    struct Values {
        std::vector<int> functionKeys;
        int functionKeysFirst = 0;
    };

    // The candidate files that exist, in their order; nullptr when none does.
    static std::unique_ptr<SysfsTopRowMode> create(const QStringList& candidates, Values values);

    FnKeyModeState read() override;
    void writeFunctionKeysFirst() override;
    void restore(const FnKeyModeState& saved) override;

private:
    SysfsTopRowMode(QStringList files, Values values);
    bool sendsFunctionKeys(const std::string& value) const;

    QStringList files_;
    Values values_;
};

} // namespace pulcro
