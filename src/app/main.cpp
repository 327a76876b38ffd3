#include "VantrelApp.h"

#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(PulcroPlugin)

int main(int argc, char** argv) {
    const bool haveDisplay = qEnvironmentVariableIsSet("DISPLAY") ||
                             qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                             qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (!haveDisplay) {
        std::fprintf(stderr, "Pulcro needs a graphical session (no DISPLAY or WAYLAND_DISPLAY).\n");
        return 1;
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
