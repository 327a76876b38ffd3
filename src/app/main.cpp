#include "VantrelApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

Q_IMPORT_QML_PLUGIN(PulcroPlugin)

namespace {

struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption lock{QStringLiteral("lock"),
                            QStringLiteral("Start a cleaning lock at once.")};
    CommandLine() {
        parser.setApplicationDescription(
            QStringLiteral("Locks the keyboard and trackpad while you wipe them clean."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOption(lock);
    }
};

void describeApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Pulcro"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pulcro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PULCRO_VERSION));
}

// --help, --version and unknown options are answered without a display.
bool answersWithoutDisplay(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lock") != 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (answersWithoutDisplay(argc, argv)) {
        QCoreApplication core(argc, argv);
        describeApplication();
        CommandLine commandLine;
        commandLine.parser.process(core); // prints and exits for help, version and errors
        return 0;
    }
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
    describeApplication();
    // Names the launcher entry, so the desktop groups our windows under it (Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(PULCRO_APP_ID));
    CommandLine commandLine;
    commandLine.parser.process(app);

    pulcro::VantrelApp pulcroApp;
    if (!pulcroApp.showWindows())
        return 1;
    if (commandLine.parser.isSet(commandLine.lock))
        pulcroApp.blocker().lock();
    return QApplication::exec();
}
