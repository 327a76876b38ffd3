#include "ApplicationInterface.h"
#include "ExitRestore.h"
#include "PulcroApp.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"
#include "i18n/Translations.h"
#include "i18n/UiLanguage.h"
#include "platform/linux/LinuxPlatform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

Q_IMPORT_QML_PLUGIN(PulcroPlugin)

namespace {

// How long `pulcro --lock` waits for the running Pulcro's answer: its lock waits up to two
// minutes for the password dialog.
constexpr int kLockAnswerMs = 130'000;

// Pulcro's own help and version options, so that their descriptions speak the user's language
// too (Qt's built-in ones are not translated into every language Pulcro speaks).
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QCoreApplication::translate("CommandLine", "Muestra esta ayuda.")};
    QCommandLineOption version{
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("CommandLine", "Muestra la versión de Pulcro.")};
    QCommandLineOption lock{
        QStringLiteral("lock"),
        QCoreApplication::translate("CommandLine", "Empieza un bloqueo de limpieza enseguida.")};
    CommandLine() {
        parser.setApplicationDescription(QCoreApplication::translate(
            "CommandLine", "Bloquea el teclado y el trackpad mientras los limpias."));
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(lock);
    }
    // Answers --help, --version and wrong options as Qt's process() does (and ends the process);
    // returns for a command line that starts Pulcro.
    void process(const QCoreApplication& app) {
        if (!parser.parse(app.arguments())) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                         qPrintable(parser.errorText()));
            std::exit(1);
        }
        if (parser.isSet(help)) {
            std::fputs(qPrintable(parser.helpText()), stdout);
            std::exit(0);
        }
        if (parser.isSet(version)) {
            std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                        qPrintable(QCoreApplication::applicationVersion()));
            std::exit(0);
        }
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
        const pulcro::Translations translations(pulcro::systemUiLanguage());
        CommandLine commandLine;
        commandLine.process(core); // prints and exits for help, version and errors
        return 0;
    }
    if (!pulcro::LinuxPlatform::displayProblem().isEmpty()) {
        // Only now an application: the problem is told in the user's language.
        QCoreApplication core(argc, argv);
        const pulcro::Translations translations(pulcro::systemUiLanguage());
        std::fprintf(stderr, "%s\n", qPrintable(pulcro::LinuxPlatform::displayProblem()));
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
    // Before the first text is made: every window, menu and message speaks this language.
    const pulcro::Translations translations(pulcro::systemUiLanguage());
    // Names the launcher entry, so the desktop groups our windows under it (Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(PULCRO_APP_ID));
    CommandLine commandLine;
    commandLine.process(app);

    const bool lockNow = commandLine.parser.isSet(commandLine.lock);

    // A Pulcro already running in this session takes the request; this start then ends without
    // ever creating an engine or a window.
    pulcro::SingleInstance instance(QDBusConnection::sessionBus(), QStringLiteral(PULCRO_APP_ID));
    if (instance.claim() == pulcro::SingleInstance::Role::secondary) {
        const QVariantMap data = pulcro::SingleInstance::platformDataFromEnvironment();
        QDBusMessage reply;
        // A lock waits for polkit's password dialog, which the running Pulcro waits for too.
        const bool answered =
            lockNow ? instance.forwardAction(QStringLiteral("lock"), data, kLockAnswerMs, &reply)
                    : instance.forwardActivate(data);
        const QString refused =
            QString::fromLatin1(pulcro::ApplicationInterface::kRefusedError) + QLatin1Char('.');
        if (!answered && reply.type() == QDBusMessage::ErrorMessage &&
            reply.errorName().startsWith(refused)) {
            std::fprintf(stderr, "%s\n", reply.errorMessage().toLocal8Bit().constData());
            return pulcro::exitStatusOf(
                pulcro::refusalNamed(reply.errorName().mid(refused.size())));
        }
        if (!answered) {
            std::fprintf(stderr, "%s\n",
                         qPrintable(QCoreApplication::translate(
                             "CommandLine", "Pulcro ya está abierto, pero no responde.")));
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
        // The caller hears a refused lock as an error naming its cause, and the refusal's line.
        QObject::connect(desktop, &pulcro::ApplicationInterface::actionRequested, &pulcroApp,
                         [&pulcroApp, desktop](const QString& name) {
                             pulcroApp.runAction(
                                 name, [answer = desktop->takeAnswer()](
                                           const std::optional<pulcro::TapRefusal>& refusal) {
                                     if (!refusal)
                                         answer(QString(), QString());
                                     else
                                         answer(QString::fromLatin1(pulcro::nameOf(refusal->cause)),
                                                pulcro::refusalLine(*refusal));
                                 });
                         });
    }
    // A lock asked for on the command line that is refused makes the exit status say why, once
    // Pulcro ends (its window shows the refusal meanwhile).
    std::optional<pulcro::LockRefusal> refusedAtStart;
    if (lockNow)
        pulcroApp.runAction(QStringLiteral("lock"),
                            [&refusedAtStart](const std::optional<pulcro::TapRefusal>& refusal) {
                                if (refusal)
                                    refusedAtStart = refusal->cause;
                            });
    const int status = QApplication::exec();
    return refusedAtStart ? pulcro::exitStatusOf(*refusedAtStart) : status;
}
