/*
 * Chooses between two translatable sentences by whether the session's desktop names include GNOME.
 */
#include "FullScreenLockNotice.h"

#include <QCoreApplication>
#include <QStringList>

namespace pulcro {

QString FullScreenLockNotice::text(const QString& currentDesktop) {
    // "ubuntu:GNOME" becomes two names, and one whole name must match, in any case. An empty value
    // gives no names and so the general sentence.
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (desktops.contains(QLatin1String("GNOME"), Qt::CaseInsensitive))
        return QCoreApplication::translate(
            "FullScreenLockNotice",
            "Siguen actuando el cambio de consola (Ctrl+Alt+F1…), SysRq y Super+Esc, que "
            "devuelve los atajos a GNOME.");
    return QCoreApplication::translate(
        "FullScreenLockNotice", "Siguen actuando el cambio de consola (Ctrl+Alt+F1…) y SysRq.");
}

} // namespace pulcro
