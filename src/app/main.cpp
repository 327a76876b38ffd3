#include "VantrelApp.h"

#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <xcb/xcb.h>

Q_IMPORT_QML_PLUGIN(PulcroPlugin)

int main(int argc, char** argv) {
    const bool haveDisplay = qEnvironmentVariableIsSet("DISPLAY") ||
                             qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                             qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (!haveDisplay) {
        std::fprintf(stderr, "Pulcro needs a graphical session (no DISPLAY or WAYLAND_DISPLAY).\n");
        return 1;
    }
    // An X display that cannot be reached would make Qt abort with a page of text.
    const bool xcbOnly = qEnvironmentVariableIsSet("DISPLAY") &&
                         !qEnvironmentVariableIsSet("WAYLAND_DISPLAY") &&
                         !qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (xcbOnly) {
        xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
        const bool reachable = probe && xcb_connection_has_error(probe) == 0;
        xcb_disconnect(probe);
        if (!reachable) {
            std::fprintf(stderr, "Pulcro cannot open the display %s.\n",
                         qgetenv("DISPLAY").constData());
            return 1;
        }
    }
    // The views are flat 2D: the software scene graph starts faster and keeps no GL driver in
    // memory. Qt's own QT_QUICK_BACKEND still picks another one.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pulcro"));
    QApplication::setOrganizationName(QStringLiteral("Pulcro"));

    pulcro::VantrelApp pulcroApp;
    if (!pulcroApp.showWindows())
        return 1;
    return QApplication::exec();
}
