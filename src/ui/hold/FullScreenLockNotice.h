#pragma once

#include <QString>

namespace pulcro {

// The one line the full-screen lock shows about the keys this desktop keeps for itself while a
// window holds its shortcuts: console switching and SysRq everywhere, and GNOME's key that gives
// the shortcuts back.
class FullScreenLockNotice {
public:
    // currentDesktop: the session's XDG_CURRENT_DESKTOP (names separated by colons).
    static QString text(const QString& currentDesktop);
};

} // namespace pulcro
