/*
 * Raises the program's visible ordinary windows and requests focus for each.
 */
#include "BasicWorkspace.h"

#include <QGuiApplication>
#include <QWindow>

namespace pulcro {

void BasicWorkspace::activateApplication() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        // Qt::Popup includes the Window bit, so popups pass the first flag test and need the
        // second.
        if (w->isVisible() && w->flags().testFlag(Qt::Window) && !w->flags().testFlag(Qt::Popup)) {
            w->raise();
            w->requestActivate();
        }
    }
}

} // namespace pulcro
