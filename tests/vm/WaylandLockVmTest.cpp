// Pulcro itself under a Wayland compositor (weston on the VM's display, reading uinput devices
// through libinput), locked and unlocked as a user would, watched by a Wayland client of its own
// (wev): while locked the client gets no key, nothing of the pad but its left click, and every
// event of a USB mouse; after three Escapes typed on the keyboard it gets keys again.
#include "IntroductionSeen.h"
#include "MainLoopWait.h"
#include "UinputTestDevice.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <memory>

namespace pulcro::vmtest {
namespace {

using namespace std::chrono_literals;
using Kind = UinputTestDevice::Kind;

const QString kSocket = QStringLiteral("wayland-pulcro");
const QString kAppId = QStringLiteral("io.github.pulcro.Pulcro");

// What wev prints, one line per event, for the X key code (kernel code + 8) of a press.
QString pressOf(int kernelCode) {
    return QStringLiteral("key: %1; state: 1").arg(kernelCode + 8);
}

using pulcro::testing::waitUntil;

class WaylandLockVm : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("PULCRO_IN_VM") || !QFile::exists(QStringLiteral("/dev/dri/card0")))
            return;
        keyboard = std::make_unique<UinputTestDevice>(Kind::Keyboard);
        touchpad = std::make_unique<UinputTestDevice>(Kind::BuiltInTouchpad);
        mouse = std::make_unique<UinputTestDevice>(Kind::UsbMouse);
        settleUdev();
        dir = std::make_unique<QTemporaryDir>();
        runtime = qEnvironmentVariable("XDG_RUNTIME_DIR", QStringLiteral("/run/user/0"));
        QDir().mkpath(runtime);

        weston = start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=drm-backend.so"), QStringLiteral("--tty=2"),
                        QStringLiteral("--use-pixman"), QStringLiteral("--shell=kiosk-shell.so"),
                        QStringLiteral("--idle-time=0"), QStringLiteral("--socket=") + kSocket},
                       QStringLiteral("weston.log"));
        const QString socket = runtime + QLatin1Char('/') + kSocket;
        if (!waitUntil([&] { return QFile::exists(socket); }, 60s))
            return;

        // Pulcro first, then the client, which the kiosk shell puts in front with the focus.
        const QString config = dir->filePath(QStringLiteral("config"));
        writeIntroductionSeen(config);
        pulcroEnv = {QStringLiteral("XDG_CONFIG_HOME=") + config,
                     QStringLiteral("XDG_RUNTIME_DIR=") + runtime,
                     QStringLiteral("WAYLAND_DISPLAY=") + kSocket,
                     QStringLiteral("XDG_SESSION_TYPE=wayland"),
                     QStringLiteral("QT_QPA_PLATFORM=wayland")};
        pulcro = start(QStringLiteral(PULCRO_BINARY), {}, QStringLiteral("pulcro.log"), pulcroEnv);
        if (!waitUntil(
                [] {
                    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kAppId);
                },
                120s))
            return;
        ready = startClient();
    }

    static void TearDownTestSuite() {
        for (auto* p : {&wev, &pulcro, &weston}) {
            if (*p) {
                (*p)->kill();
                (*p)->waitForFinished(10000);
                p->reset();
            }
        }
        keyboard.reset();
        touchpad.reset();
        mouse.reset();
        dir.reset();
    }

    void SetUp() override {
        if (!std::getenv("PULCRO_IN_VM"))
            GTEST_SKIP()
                << "needs real devices and a display: run through tests/vm/run-in-vm --vga";
        if (!QFile::exists(QStringLiteral("/dev/dri/card0")))
            GTEST_SKIP() << "the VM has no display (run-in-vm --vga)";
        ASSERT_TRUE(ready) << "weston, Pulcro or wev did not come up\n" << logs().toStdString();
    }

    void TearDown() override {
        if (HasFailure())
            std::fprintf(stderr, "%s\n", logs().toLocal8Bit().constData());
        // Whatever happened, the next test starts unlocked.
        if (isLocked())
            unlockWithEscapes();
    }

    static std::unique_ptr<QProcess> start(const QString& program, const QStringList& args,
                                           const QString& log, const QStringList& env = {}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const QString& kv : env)
            e.insert(kv.section('=', 0, 0), kv.section('=', 1));
        if (!e.contains(QStringLiteral("XDG_RUNTIME_DIR")))
            e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        p->setProcessEnvironment(e);
        p->setStandardOutputFile(dir->filePath(log));
        p->setStandardErrorFile(dir->filePath(log), QIODevice::Append);
        p->setProgram(program);
        p->setArguments(args);
        p->start();
        p->waitForStarted(30000);
        return p;
    }

    static QString readLog(const QString& name) {
        QFile f(dir->filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static QString wevOutput() { return readLog(QStringLiteral("wev-%1.log").arg(clients)); }
    static bool wevSays(const QString& text, qsizetype from = 0) {
        return wevOutput().indexOf(text, from) >= 0;
    }
    static QString logs() {
        return QStringLiteral("--- weston\n%1\n--- pulcro\n%2\n--- pulcro --lock (the "
                              "last)\n%3\n--- wev (end)\n%4")
            .arg(readLog(QStringLiteral("weston.log")).right(3000),
                 readLog(QStringLiteral("pulcro.log")).right(3000),
                 readLog(QStringLiteral("pulcro-lock.log")).right(1500), wevOutput().right(1500));
    }

    // A new client in front: the kiosk shell gives the newest window the keyboard, and the mouse
    // (never held) puts the pointer over it. Pulcro comes to the front when it locks, so each
    // lock is followed by a new client.
    static bool startClient() {
        if (wev) {
            wev->kill();
            wev->waitForFinished(10000);
        }
        ++clients;
        wev = start(QStringLiteral("stdbuf"), {QStringLiteral("-oL"), QStringLiteral("wev")},
                    QStringLiteral("wev-%1.log").arg(clients),
                    {QStringLiteral("WAYLAND_DISPLAY=") + kSocket});
        if (!waitUntil([] { return wevSays(QStringLiteral("wl_keyboard] enter")); }, 60s))
            return false;
        return waitUntil(
            [] {
                mouse->emit(EV_REL, REL_X, 3);
                return wevSays(QStringLiteral("wl_pointer] enter"));
            },
            30s);
    }

    static void type(int kernelCode) {
        keyboard->emit(EV_KEY, kernelCode, 1);
        keyboard->emit(EV_KEY, kernelCode, 0);
    }

    // Whether another reader of the keyboard is shut out: the guard holds it.
    static bool isLocked() {
        EvdevReader probe(keyboard->devnode());
        probe.pending();
        // A key the test keyboard has and the layout has not: it changes nothing in Pulcro.
        type(KEY_KPDOT);
        return probe.ok() && probe.pending().empty();
    }

    // `pulcro --lock`, as the launcher's action does, then until the keyboard is held.
    static bool lock() {
        QElapsedTimer asked;
        asked.start();
        auto p = start(QStringLiteral(PULCRO_BINARY), {QStringLiteral("--lock")},
                       QStringLiteral("pulcro-lock.log"), pulcroEnv);
        p->waitForFinished(60000);
        // A Pulcro busy drawing under emulation may take the request well after `--lock` gave up
        // waiting for its answer, the more so beside the other VMs of a parallel run.
        if (waitUntil([] { return isLocked(); }, 120s)) {
            std::printf("[ figure   ] pulcro --lock to the keyboard held by the guard: %lld ms "
                        "(emulated machine)\n",
                        static_cast<long long>(asked.elapsed()));
            return true;
        }
        std::fprintf(stderr, "pulcro --lock: %s\n",
                     p->state() != QProcess::NotRunning ? "still running after 60 s"
                     : p->exitStatus() == QProcess::CrashExit
                         ? "crashed"
                         : qPrintable(QStringLiteral("exit %1").arg(p->exitCode())));
        return false;
    }

    static bool unlockWithEscapes() {
        // Escapes typed while the guard had let go (a stalled Pulcro, below) went elsewhere.
        return waitUntil(
            [] {
                for (int i = 0; i < 3; ++i)
                    type(KEY_ESC);
                return waitUntil([] { return !isLocked(); }, 15s);
            },
            60s);
    }

    // Under emulation Pulcro's main loop can stall for seconds (drawing its window); the guard
    // then gives the input back, as it must, and says so at once on the log it shares with Pulcro
    // (Pulcro says so too, but only once it runs again). Checks of what the lock holds are only
    // meaningful where it did not. The guard writes its notice just after it has let go, so what
    // slipped through in between can reach the client before the notice reaches the log: where
    // something got through, the notice is waited for before it counts as a leak. A leak the
    // wait excuses wrongly costs an attempt, not the verdict: the next attempt checks again.
    static qsizetype pulcroLogSize() { return readLog(QStringLiteral("pulcro.log")).size(); }
    static bool stalledSince(qsizetype mark, bool somethingGotThrough) {
        const auto said = [mark] {
            return readLog(QStringLiteral("pulcro.log"))
                .mid(mark)
                .contains(QStringLiteral("gave the input back"));
        };
        // One pass of the guard's loop, however slowly the emulated machine runs it.
        return somethingGotThrough ? waitUntil(said, 10s) : said();
    }

    // lock(), then the client in front again once Pulcro's window has taken the focus.
    static bool lockBehindAClient() {
        const qsizetype before = wevOutput().size();
        if (!lock())
            return false;
        waitUntil([&] { return wevSays(QStringLiteral("wl_keyboard] leave"), before); }, 60s);
        return startClient();
    }

    // A finger landing on the pad, moving right and lifting, in the frames a touchpad sends.
    static void strokeThePad() {
        int x = 1000;
        touchpad->emitFrame({{EV_ABS, ABS_MT_SLOT, 0},
                             {EV_ABS, ABS_MT_TRACKING_ID, ++trackingId},
                             {EV_ABS, ABS_MT_POSITION_X, x},
                             {EV_ABS, ABS_MT_POSITION_Y, 1500},
                             {EV_KEY, BTN_TOUCH, 1},
                             {EV_KEY, BTN_TOOL_FINGER, 1},
                             {EV_ABS, ABS_X, x},
                             {EV_ABS, ABS_Y, 1500}});
        for (int i = 0; i < 20; ++i) {
            x += 60;
            touchpad->emitFrame({{EV_ABS, ABS_MT_POSITION_X, x}, {EV_ABS, ABS_X, x}});
            // A pad reports about every 10 ms; libinput reads speed from the kernel's stamps.
            ::poll(nullptr, 0, 10);
        }
        touchpad->emitFrame({{EV_ABS, ABS_MT_TRACKING_ID, -1},
                             {EV_KEY, BTN_TOUCH, 0},
                             {EV_KEY, BTN_TOOL_FINGER, 0}});
    }

    static void click(UinputTestDevice& device, int button) {
        device.emit(EV_KEY, button, 1);
        device.emit(EV_KEY, button, 0);
    }

    static inline std::unique_ptr<UinputTestDevice> keyboard, touchpad, mouse;
    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline std::unique_ptr<QProcess> weston, pulcro, wev;
    static inline QString runtime;
    static inline QStringList pulcroEnv;
    static inline bool ready = false;
    static inline int clients = 0;
    static inline int trackingId = 0;
};

TEST_F(WaylandLockVm, noKeyReachesTheClientWhileLockedAndKeysDoAfterThreeEscapes) {
    ASSERT_TRUE(startClient());
    type(KEY_A);
    ASSERT_TRUE(waitUntil([] { return wevSays(pressOf(KEY_A)); }, 20s)) << "no key before the lock";

    ASSERT_TRUE(lockBehindAClient()) << "the keyboard was never held";
    bool checked = false;
    qsizetype locked = 0;
    for (int attempt = 0; attempt < 4 && !checked; ++attempt) {
        const qsizetype mark = pulcroLogSize();
        locked = wevOutput().size();
        type(KEY_B);
        type(KEY_C);
        // The mouse is never held: its wheel, read by the same compositor after the keys, shows
        // the keys had their chance to arrive.
        mouse->emit(EV_REL, REL_WHEEL, 1);
        ASSERT_TRUE(waitUntil([&] { return wevSays(QStringLiteral("axis"), locked); }, 20s));
        if (stalledSince(mark, wevSays(pressOf(KEY_B), locked) || wevSays(pressOf(KEY_C), locked)))
            continue;
        checked = true;
        EXPECT_FALSE(wevSays(pressOf(KEY_B), locked));
        EXPECT_FALSE(wevSays(pressOf(KEY_C), locked));
    }
    ASSERT_TRUE(checked) << "Pulcro stalled through every attempt";

    const qsizetype mark = pulcroLogSize();
    ASSERT_TRUE(unlockWithEscapes()) << "three Escapes did not end the lock";
    // The Escapes themselves were held too.
    if (!stalledSince(mark, wevSays(pressOf(KEY_ESC), locked))) {
        EXPECT_FALSE(wevSays(pressOf(KEY_ESC), locked));
    }
    EXPECT_TRUE(waitUntil(
        [] {
            type(KEY_D);
            return wevSays(pressOf(KEY_D));
        },
        20s))
        << "keys did not come back after the lock";
}

TEST_F(WaylandLockVm, thePadGivesOnlyItsLeftClickWhileLockedAndAUsbMouseEverything) {
    ASSERT_TRUE(startClient());
    // Unlocked, the pad moves the pointer: what follows is not true by default.
    const qsizetype before = wevOutput().size();
    ASSERT_TRUE(waitUntil(
        [&] {
            strokeThePad();
            return wevSays(QStringLiteral("wl_pointer] motion"), before);
        },
        30s))
        << "the pad never moved the pointer";

    ASSERT_TRUE(lockBehindAClient()) << "the keyboard was never held";
    bool checked = false;
    for (int attempt = 0; attempt < 4 && !checked; ++attempt) {
        const qsizetype mark = pulcroLogSize();
        // The mouse moved the pointer over the client: what it sent is all read once a wheel
        // step sent after it has arrived.
        const qsizetype settling = wevOutput().size();
        mouse->emit(EV_REL, REL_WHEEL, 1);
        ASSERT_TRUE(waitUntil([&] { return wevSays(QStringLiteral("axis"), settling); }, 20s));
        const qsizetype locked = wevOutput().size();
        strokeThePad();
        click(*touchpad, BTN_RIGHT);
        // The mouse's wheel is the marker that everything before it was read.
        mouse->emit(EV_REL, REL_WHEEL, -1);
        ASSERT_TRUE(waitUntil([&] { return wevSays(QStringLiteral("axis"), locked); }, 20s));
        const qsizetype marker = wevOutput().indexOf(QStringLiteral("axis"), locked);
        const QString whileLocked = wevOutput().mid(locked, marker - locked);
        if (stalledSince(mark, whileLocked.contains(QStringLiteral("motion")) ||
                                   whileLocked.contains(QStringLiteral("button: 273"))))
            continue;
        checked = true;
        EXPECT_FALSE(whileLocked.contains(QStringLiteral("motion"))) << whileLocked.toStdString();
        EXPECT_FALSE(whileLocked.contains(QStringLiteral("button: 273")))
            << whileLocked.toStdString();
    }
    ASSERT_TRUE(checked) << "Pulcro stalled through every attempt";

    // The pad's left click is sent again, through the guard's own device.
    const qsizetype beforeLeft = wevOutput().size();
    click(*touchpad, BTN_LEFT);
    EXPECT_TRUE(waitUntil([&] { return wevSays(QStringLiteral("button: 272"), beforeLeft); }, 20s))
        << "the pad's left click did not arrive";

    // A USB mouse attached at lock time moves the pointer and clicks.
    const qsizetype beforeMouse = wevOutput().size();
    for (int i = 0; i < 5; ++i)
        mouse->emit(EV_REL, REL_X, 7);
    EXPECT_TRUE(
        waitUntil([&] { return wevSays(QStringLiteral("wl_pointer] motion"), beforeMouse); }, 20s));
    const qsizetype beforeMouseClick = wevOutput().size();
    click(*mouse, BTN_RIGHT);
    EXPECT_TRUE(
        waitUntil([&] { return wevSays(QStringLiteral("button: 273"), beforeMouseClick); }, 20s));

    ASSERT_TRUE(unlockWithEscapes());
}

} // namespace
} // namespace pulcro::vmtest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
