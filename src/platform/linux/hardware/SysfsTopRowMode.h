#pragma once

#include "platform/FnKeyMode.h"

#include <QString>
#include <QStringList>

namespace pulcro {

// A top-row mode kept in small sysfs files holding one number each (a module parameter, a
// device attribute). A value is kept exactly as read: one this program does not know counts as
// not sending function keys and is written back as it was. Written straight to the file, never
// through a shell or a helper program; where the process may not write it, writes do nothing.
// Main thread only.
class SysfsTopRowMode : public FnKeyMode {
public:
    FnKeyModeState read() override;
    void writeFunctionKeysFirst() override;
    void restore(const FnKeyModeState& saved) override;

    const QStringList& files() const { return files_; }

protected:
    explicit SysfsTopRowMode(QStringList files);
    // Whether the top row sends F1..F12 while a file holds `value`.
    virtual bool sendsFunctionKeys(int value) const = 0;
    // The value that makes it send them.
    virtual int functionKeysValue() const = 0;

private:
    bool sendsFunctionKeys(const std::string& value) const;

    QStringList files_;
};

} // namespace pulcro
