#include "LinuxPlatform.h"

#include "Fallbacks.h"
#include "QtMainQueue.h"
#include "QtTimers.h"
#include "SystemClock.h"
#include "audio/ClipCache.h"
#include "audio/DecoderModule.h"
#include "audio/SdlAudioService.h"
#include "evdev/EvdevInputTapService.h"
#include "evdev/GuardInputAccess.h"
#include "evdev/GuardLocator.h"
#include "evdev/InputDeviceAccess.h"
#include "evdev/PolkitAuthority.h"
#include "platform/linux/desktop/DesktopWorkspace.h"
#include "platform/linux/desktop/InstalledResources.h"
#include "platform/linux/desktop/ProgramLayout.h"
#include "platform/linux/hardware/AppleTouchBarMode.h"
#include "platform/linux/hardware/CompositeFnKeyMode.h"
#include "platform/linux/hardware/HidAppleFnKeyMode.h"
#include "platform/linux/hardware/LinuxKeyboardHardware.h"
#include "platform/linux/hardware/SysfsLightLevel.h"
#include "platform/linux/input/InputBackendChoice.h"
#include "platform/linux/input/InputBackendSwitch.h"
#include "platform/linux/input/UdevPointingDevices.h"
#include "platform/linux/session/CompositeSessionEvents.h"
#include "platform/linux/session/DBusSessionEvents.h"
#include "platform/linux/session/LogindInhibitors.h"
#include "platform/linux/wayland/FullScreenHoldTapService.h"
#include "x11/X11GrabWatchdog.h"
#include "x11/X11InputAccess.h"
#include "x11/X11InputTapService.h"
#include "x11/X11ScreenSaverEvents.h"
#include "x11/X11Session.h"
#include "xkb/XkbCapsLock.h"

#include <QCoreApplication>

namespace pulcro {

namespace {
// The sysfs root: "/sys". PULCRO_TEST_SYSFS_ROOT exists for the whole-program tests only, which run
// the real program against a folder of their own (the fn-key mode and light levels it writes); it
// is not a setting, and nothing else reads the environment for configuration.
QString sysfsRoot() {
    const QString forTests = qEnvironmentVariable("PULCRO_TEST_SYSFS_ROOT");
    return forTests.isEmpty() ? QStringLiteral("/sys") : forTests;
}

// The backend when it fits this machine, else the answer for a missing service.
template <typename Interface, typename Fallback, typename Backend>
std::unique_ptr<Interface> orFallback(std::unique_ptr<Backend> backend) {
    if (backend)
        return backend;
    return std::make_unique<Fallback>();
}
} // namespace

QString LinuxPlatform::displayProblem() {
    const bool x11 = qEnvironmentVariableIsSet("DISPLAY");
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    const bool chosenPlatform = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (!x11 && !wayland && !chosenPlatform)
        return QCoreApplication::translate(
            "LinuxPlatform",
            "Pulcro necesita una sesión gráfica (no hay DISPLAY ni WAYLAND_DISPLAY).");
    // Only when Qt will pick xcb on its own; Wayland and a chosen platform report for themselves.
    if (x11 && !wayland && !chosenPlatform && !X11Session::displayAcceptsClients())
        return QCoreApplication::translate("LinuxPlatform", "Pulcro no puede abrir la pantalla %1.")
            .arg(qEnvironmentVariable("DISPLAY"));
    return {};
}

LinuxPlatform::LinuxPlatform() : LinuxPlatform(InstalledResources::locateResources()) {}

LinuxPlatform::LinuxPlatform(const QString& resourceDir)
    : LinuxPlatform(resourceDir, QCoreApplication::applicationDirPath()) {}

LinuxPlatform::LinuxPlatform(const QString& resourceDir, const QString& programDir)
    : resources_(std::make_unique<InstalledResources>(resourceDir)),
      clock_(std::make_unique<SystemClock>()), mainQueue_(std::make_unique<QtMainQueue>()),
      timers_(std::make_unique<QtTimers>()) {
    pointing_ =
        orFallback<PointingDevices, fallback::NoPointingDevices>(UdevPointingDevices::create());

    // Input interception and access to it.
    xcb_connection_t* x11 = X11Session::connection();
    const bool direct = InputDeviceAccess::direct();
    const ProgramLayout layout(programDir);
    InputBackendFacts facts{x11 != nullptr, direct};
    // Asked of the compositor once, on Wayland only: a round trip, before any lock.
    std::unique_ptr<FullScreenHoldTapService> hold =
        x11 ? nullptr : FullScreenHoldTapService::create();
    facts.fullScreenHoldOffered = hold != nullptr;
    std::unique_ptr<InputTapService> completeTap;
    std::unique_ptr<InputAccess> completeAccess;
    if (x11 && !direct) {
        const QString watchdog =
            layout.helperProgram(QString::fromLatin1(X11GrabWatchdog::kProgramName));
        completeTap = std::make_unique<X11InputTapService>(x11, *pointing_, watchdog.toStdString());
        completeAccess = std::make_unique<X11InputAccess>();
    } else {
        std::optional<QString> guard;
        const QString helper =
            layout.helperProgram(QString::fromLatin1(GuardLocator::kProgramName));
        if (!helper.isEmpty())
            guard = helper;
        const std::optional<QString> pkexec = GuardLocator::pkexec();
        // pkexec runs only the installed guard, by the very path that was checked; a guard
        // elsewhere (a build tree) runs only for a user who may open the keyboards already.
        const std::optional<QString> installed =
            guard ? GuardLocator::checkedInstall(*guard) : std::nullopt;
        std::optional<GuardLaunch> launch;
        if (guard && direct)
            launch = GuardLocator::launch(*guard, true);
        else if (installed && pkexec)
            launch = GuardLocator::launch(*installed, false, *pkexec);
        polkit_ = std::make_unique<PolkitAuthority>();
        const GuardInputAccess::Facts guardFacts{guard, direct, installed.has_value(),
                                                 pkexec.has_value()};
        // Asked to prompt while the guard cannot run, the platform shows how to grant it.
        auto guardAccess = std::make_unique<GuardInputAccess>(guardFacts, *polkit_, [this] {
            workspace_->openSettings(SettingsLocation::inputAccess);
        });
        // Whether the guard would run without a question decides between it and the hold: the
        // access's one check at start, with no interaction allowed.
        if (!direct && installed && pkexec && hold) {
            switch (guardAccess->polkitAnswer()) {
            case PolkitAuthority::Answer::yes:
                facts.polkit = InputBackendFacts::GuardAuthorisation::yes;
                break;
            case PolkitAuthority::Answer::challenge:
                facts.polkit = InputBackendFacts::GuardAuthorisation::password;
                break;
            case PolkitAuthority::Answer::no:
            case PolkitAuthority::Answer::unavailable:
                break;
            }
        }
        completeTap = std::make_unique<EvdevInputTapService>(launch);
        completeAccess = std::move(guardAccess);
    }
    const InputBackendChoice choice = chooseInputBackend(facts);
    if (choice.backend != InputBackend::fullScreenHold && !choice.userChooses)
        hold.reset();
    input_ = std::make_unique<InputBackendSwitch>(std::move(completeTap), std::move(completeAccess),
                                                  std::move(hold), choice);

    // Hardware state.
    const QString sysfs = sysfsRoot();
    fnKeyMode_ = orFallback<FnKeyMode, fallback::NoFnKeyMode>(
        CompositeFnKeyMode::of(hidAppleFnKeyMode(sysfs), appleTouchBarMode(sysfs)));
    keyboardHardware_ = std::make_unique<LinuxKeyboardHardware>(sysfs);
    capsLock_ =
        orFallback<CapsLock, fallback::NoCapsLock>(XkbCapsLock::create(X11Session::connection()));
    brightness_ = orFallback<LightLevel, fallback::NoLightLevel>(
        SysfsLightLevel::displayBrightness(sysfs, LogindBrightness()));
    backlight_ = orFallback<LightLevel, fallback::NoLightLevel>(
        SysfsLightLevel::keyboardBacklight(sysfs, LogindBrightness()));

    // Session events, desktop.
    sessionEvents_ =
        orFallback<SessionEvents, fallback::NoSessionEvents>(CompositeSessionEvents::of(
            DBusSessionEvents::create(), X11ScreenSaverEvents::create(X11Session::connection())));
    inhibitors_ = orFallback<Inhibitors, fallback::NoInhibitors>(LogindInhibitors::create());
    workspace_ = std::make_unique<DesktopWorkspace>(*resources_);

    // Sound.
    // Clips from the cache; one that is not there yet is decoded by FFmpeg in a child process.
    auto cache = std::make_shared<ClipCache>(ClipCache::userFolder());
    auto decoder = std::make_shared<DecoderModule>(
        layout.module(QString::fromLatin1(DecoderModule::kFileName)).toStdString());
    // The decodes of one turn of the main loop (the clips of one configure) share the child.
    Timers* timers = timers_.get();
    audio_ = std::make_unique<SdlAudioService>(
        [cache, decoder, timers](const std::string& path, int rate) {
            return cache->load(path, rate, [&decoder, timers](const std::string& p, int r) {
                auto clip = decoder->decode(p, r);
                std::weak_ptr<DecoderModule> weak = decoder;
                timers->singleShot(0, [weak] {
                    if (auto d = weak.lock())
                        d->finish();
                });
                return clip;
            });
        },
        timers_.get());

    // Updates: distributions update the program.
    updateFramework_ = std::make_unique<fallback::NoUpdateFramework>();
}

LinuxPlatform::~LinuxPlatform() = default;

InputTapService& LinuxPlatform::inputTap() {
    return *input_;
}
InputAccess& LinuxPlatform::inputAccess() {
    return *input_;
}
LockModes& LinuxPlatform::lockModes() {
    return *input_;
}

} // namespace pulcro
