#pragma once

#include <QRect>

#include <optional>

namespace pulcro::testing {

// Where the lock button lies in Pulcro's main window, relative to the window: the same program,
// built into the caller, opens its window on the caller's X server (same platform, same fonts)
// and is asked. Needs a QApplication on that server. None when the window has no such button.
std::optional<QRect> lockButtonRect();
// Where the lock row lies in the tray item's panel, relative to the panel, found the same way.
std::optional<QRect> panelLockRowRect();

} // namespace pulcro::testing
