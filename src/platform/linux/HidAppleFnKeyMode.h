#pragma once

#include "platform/FnKeyMode.h"

#include <QString>

#include <memory>

namespace pulcro {

// The top-row mode of Apple keyboards on Linux: the hid_apple module's "fnmode" parameter
// (0 no fn translation, 1 media keys first, 2 function keys first, 3 chosen by the driver).
// Written straight to the parameter file, never through a shell or a helper program; where the
// process may not write it, writes do nothing. Main thread only.
class HidAppleFnKeyMode final : public FnKeyMode {
public:
    // sysfsRoot is "/sys" on a real system; tests pass a folder they built.
    explicit HidAppleFnKeyMode(QString sysfsRoot);

    // The backend for a machine whose kernel has hid_apple, or nullptr.
    static std::unique_ptr<HidAppleFnKeyMode> create(const QString& sysfsRoot);

    // True for modes 0 and 2 (the top row sends F1..F12); false for 1, 3, absent or unreadable.
    bool readFunctionKeysFirst() override;
    // True writes 2; false writes back the media-first mode last read (1 or 3), else 1.
    void writeFunctionKeysFirst(bool functionKeysFirst) override;

    QString parameterPath() const { return path_; }

private:
    QString path_;
    int mediaFirstMode_ = 1;
};

} // namespace pulcro
