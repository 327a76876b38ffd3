#include "ApplicationInterface.h"
#include "ExitRestore.h"
#include "PulcroApp.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"
#include "platform/linux/LinuxPlatform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstring>
#include <memory>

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
    if (const std::string problem = pulcro::LinuxPlatform::displayProblem(); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    // The views are flat 2D: the software scene graph starts faster and keeps no GL driver in
    // memory. Qt's own QT_QUICK_BACKEND still picks another one.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Qt 6.4's Wayland input context crashes laying out the first text on a compositor with no
    // seat (a kiosk or headless one). Pulcro has no text to type into, so it needs no input method.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("QT_IM_MODULE"))
        qputenv("QT_IM_MODULE", "none");
    QApplication app(argc, argv);
    describeApplication();
    // Names the launcher entry, so the desktop groups our windows under it (Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(PULCRO_APP_ID));
    CommandLine commandLine;
    commandLine.parser.process(app);

    const bool lockNow = commandLine.parser.isSet(commandLine.lock);

    // A Pulcro already running in this session takes the request; this start then ends without
    // ever creating an engine or a window.
    pulcro::SingleInstance instance(QDBusConnection::sessionBus(), QStringLiteral(PULCRO_APP_ID));
    if (instance.claim() == pulcro::SingleInstance::Role::secondary) {
        const QVariantMap data = pulcro::SingleInstance::platformDataFromEnvironment();
        const bool answered = lockNow ? instance.forwardAction(QStringLiteral("lock"), data)
                                      : instance.forwardActivate(data);
        if (!answered) {
            std::fprintf(stderr, "Pulcro is already running but does not answer.\n");
            return 1;
        }
        return 0;
    }

    pulcro::PulcroApp pulcroApp;
    // SIGTERM, SIGINT and SIGHUP end a lock exactly as unlock does, then the program quits
    // normally (the engine's destruction finds nothing left to end).
    pulcro::TerminationSignals terminations;
    QObject::connect(&terminations, &pulcro::TerminationSignals::received, &app, [&pulcroApp] {
        pulcroApp.blocker().unlock();
        QCoreApplication::quit();
    });
    // A display connection that breaks ends the process from inside Qt, without returning here.
    pulcro::ExitRestore exitRestore(pulcroApp.blocker());
    if (!pulcroApp.showWindows())
        return 1;
    if (pulcro::ApplicationInterface* desktop = instance.interface()) {
        QObject::connect(desktop, &pulcro::ApplicationInterface::activateRequested, &pulcroApp,
                         &pulcro::PulcroApp::activateMainWindow);
        QObject::connect(desktop, &pulcro::ApplicationInterface::actionRequested, &pulcroApp,
                         [&pulcroApp](const QString& name) { pulcroApp.runAction(name); });
    }
    if (lockNow)
        pulcroApp.runAction(QStringLiteral("lock"));
    return QApplication::exec();
}
