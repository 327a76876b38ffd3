#pragma once

#include "SysfsTopRowMode.h"

#include <memory>

namespace pulcro {

// The Touch Bar of T2 MacBooks: the "mode" attribute of each device bound to the
// hid-appletb-kbd driver. 0: Escape only; 1: function keys; 2: media and brightness keys;
// 3: off. A lock shows the function keys (1), as it asks of the rest of the top row.
class AppleTouchBarMode final : public SysfsTopRowMode {
public:
    // The Touch Bars under sysfsRoot ("/sys" on a real system); nullptr when there is none.
    static std::unique_ptr<AppleTouchBarMode> create(const QString& sysfsRoot);

protected:
    bool sendsFunctionKeys(int value) const override;
    int functionKeysValue() const override;

private:
    using SysfsTopRowMode::SysfsTopRowMode;
};

} // namespace pulcro
