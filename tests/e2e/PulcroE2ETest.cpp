// The whole program under a private X server: the built binary, clicked and typed at with
// xdotool, watched by another X client that counts the key events it receives.
#include "LockButton.h"
#include "PictureCheck.h"
#include "PulcroProcess.h"
#include "PulcroWindow.h"
#include "ScreenCapture.h"
#include "X11TestEnvironment.h"
#include "XClient.h"
#include "XvfbServer.h"

#include "platform/linux/xkb/XkbCapsLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <signal.h>
#include <thread>

Q_IMPORT_QML_PLUGIN(PulcroPlugin)

namespace pulcro::testing {
namespace {

// A key outside the layout: probes whether the other client gets keys.
constexpr std::uint8_t kProbe = KEY_KPPLUS + 8;
const QRect kOtherWindow(1000, 600, 200, 150);

// A sysfs folder of the test's own with an Apple keyboard's fn-key mode and a Touch Bar, so the
// program under test changes these files and never the machine's.
class FnModeFolder {
public:
    explicit FnModeFolder(const QByteArray& mode, const QByteArray& touchBar = "2") {
        write(QStringLiteral("module/hid_apple/parameters/fnmode"), mode);
        write(QStringLiteral("bus/hid/drivers/hid-appletb-kbd/0003:05AC:8302.0003/mode"), touchBar);
    }
    QString root() const { return dir_.path(); }
    QByteArray mode() const { return read(QStringLiteral("module/hid_apple/parameters/fnmode")); }
    // 0 Escape only, 1 function keys, 2 media keys, 3 off.
    QByteArray touchBar() const {
        return read(QStringLiteral("bus/hid/drivers/hid-appletb-kbd/0003:05AC:8302.0003/mode"));
    }
    std::vector<std::pair<std::string, std::string>> environment() const {
        return {{"PULCRO_TEST_SYSFS_ROOT", root().toStdString()}};
    }

private:
    void write(const QString& file, const QByteArray& value) {
        QDir(dir_.path()).mkpath(QFileInfo(dir_.filePath(file)).path());
        QFile f(dir_.filePath(file));
        if (f.open(QIODevice::WriteOnly))
            f.write(value + "\n");
    }
    QByteArray read(const QString& file) const {
        QFile f(dir_.filePath(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    }

    QTemporaryDir dir_;
};

class PulcroE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = x11InputSkipReason(); !why.empty())
            GTEST_SKIP() << why;
        other = std::make_unique<XClient>(x11Display());
        input = std::make_unique<XClient>(x11Display());
        ASSERT_TRUE(other->ok() && input->ok());
        otherWindow = other->createWindow(kOtherWindow.x(), kOtherWindow.y(), kOtherWindow.width(),
                                          kOtherWindow.height());
        screen = std::make_unique<ScreenCapture>(input->connection());
    }
    void TearDown() override {
        pulcro.reset();
        saveScreenshots(QStringLiteral(PULCRO_E2E_SCREENSHOT_DIR), shots);
    }

    // Starts Pulcro and waits until its window is drawn, with the pointer over the lock button.
    // extra: more of the environment.
    void startPulcro(const std::vector<std::pair<std::string, std::string>>& extra = {}) {
        const auto button = lockButtonRect();
        ASSERT_TRUE(button) << "no item named lockButton in the main window";
        auto environment = fnMode.environment();
        environment.insert(environment.end(), extra.begin(), extra.end());
        pulcro = std::make_unique<PulcroProcess>(PULCRO_BINARY, QString(),
                                                 std::vector<std::string>{}, environment);
        ASSERT_TRUE(pulcro->started());
        windowRect = waitForPulcroWindow(*pulcro, *screen);
        ASSERT_FALSE(windowRect.isEmpty()) << "Pulcro's window never appeared";
        buttonRect = button->translated(windowRect.topLeft());
        const QPoint c = buttonRect.center();
        ASSERT_EQ(runTool({"xdotool", "mousemove", std::to_string(c.x()), std::to_string(c.y())}),
                  0);
        ASSERT_TRUE(waitForStillPicture()) << "Pulcro's window was never drawn";
    }
    // The window drawn and unchanged over a quarter of a second.
    bool waitForStillPicture() {
        return waitUntil([&] { return looksDrawn(screen->grab(windowRect)); }, 60000) &&
               waitUntilStill([&] { return screen->grab(windowRect); }, 60000, 2,
                              std::chrono::milliseconds(250));
    }
    QImage buttonPicture() const { return screen->grab(buttonRect); }
    void clickLockButton() {
        const QPoint c = buttonRect.center();
        ASSERT_EQ(runTool({"xdotool", "mousemove", std::to_string(c.x()), std::to_string(c.y()),
                           "click", "1"}),
                  0);
    }

    // A probe key with the focus on the other client's window: did it arrive there? No answer
    // when the focus moved away in between (Pulcro raises itself when it locks).
    std::optional<bool> probeReachesOther() {
        other->focus(otherWindow);
        other->receive();
        other->resetCounts();
        input->tap(kProbe);
        const bool focusKept = other->inputFocus() == otherWindow;
        const int got = other->receive().keyPresses;
        if (!focusKept)
            return std::nullopt;
        return got > 0;
    }
    bool waitUntilOtherIs(bool receiving, int timeoutMs = 20000) {
        return waitUntil(
            [&] {
                const auto r = probeReachesOther();
                return r && *r == receiving;
            },
            timeoutMs);
    }
    // Types with xdotool at the other client's window; how many key presses it received.
    int typeAtOther(const std::string& text) {
        other->focus(otherWindow);
        other->receive();
        other->resetCounts();
        EXPECT_EQ(runTool({"xdotool", "type", "--delay", "30", text}), 0);
        return other->receive().keyPresses;
    }

    std::optional<bool> capsLock() {
        auto caps = XkbCapsLock::create(input->connection());
        return caps ? caps->read() : std::nullopt;
    }

    FnModeFolder fnMode{"1"};       // the user's choice: media keys first
    std::unique_ptr<XClient> other; // the other program, with the focus
    std::unique_ptr<XClient> input; // the keyboard, through XTest
    xcb_window_t otherWindow = 0;
    std::unique_ptr<ScreenCapture> screen;
    std::unique_ptr<PulcroProcess> pulcro;
    QRect windowRect;
    QRect buttonRect;
    Screenshots shots;
};

TEST_F(PulcroE2E, lockKeepsKeysFromOtherProgramsAndThreeEscapesGiveThemBack) {
    startPulcro();
    ASSERT_EQ(waitUntilOtherIs(true), true) << "the other client gets no keys before the lock";
    const QImage unlockedButton = buttonPicture();
    shots.emplace_back(QStringLiteral("e2e-unlocked-before"), screen->grab(windowRect));

    clickLockButton();
    ASSERT_TRUE(waitUntilOtherIs(false)) << "the lock never took the keyboard";
    EXPECT_EQ(fnMode.mode(), "2");
    EXPECT_EQ(fnMode.touchBar(), "1");
    EXPECT_EQ(typeAtOther("pulcro"), 0);
    EXPECT_TRUE(waitUntil([&] { return difference(buttonPicture(), unlockedButton) > 0.2; }, 20000))
        << "the button still reads as unlocked";
    ASSERT_TRUE(waitForStillPicture());
    shots.emplace_back(QStringLiteral("e2e-locked"), screen->grab(windowRect));

    ASSERT_EQ(runTool({"xdotool", "key", "--delay", "150", "Escape", "Escape", "Escape"}), 0);
    ASSERT_TRUE(waitUntilOtherIs(true)) << "three Escapes did not end the lock";
    EXPECT_EQ(typeAtOther("abc"), 3);
    EXPECT_EQ(fnMode.mode(), "1");
    EXPECT_EQ(fnMode.touchBar(), "2");
    EXPECT_TRUE(
        waitUntil([&] { return difference(buttonPicture(), unlockedButton) < 0.02; }, 20000))
        << "the button does not read as unlocked again";
    ASSERT_TRUE(waitForStillPicture());
    shots.emplace_back(QStringLiteral("e2e-unlocked-after"), screen->grab(windowRect));
}

TEST_F(PulcroE2E, killedWhileLockedTheKeyboardComesBack) {
    startPulcro();
    clickLockButton();
    ASSERT_TRUE(waitUntilOtherIs(false)) << "the lock never took the keyboard";
    pulcro->kill(SIGKILL);
    EXPECT_TRUE(waitUntilOtherIs(true)) << "the keyboard stayed grabbed after the process died";
    EXPECT_EQ(typeAtOther("ok"), 2);
}

// A stopped Pulcro cannot ungrab: its watchdog program gives the input back when the heartbeats
// stop, and the lock takes it again once Pulcro runs.
TEST_F(PulcroE2E, stoppedWhileLockedTheKeyboardComesBackAndTheLockResumes) {
    startPulcro();
    clickLockButton();
    ASSERT_TRUE(waitUntilOtherIs(false)) << "the lock never took the keyboard";

    pulcro->signal(SIGSTOP);
    QElapsedTimer sinceStop;
    sinceStop.start();
    ASSERT_TRUE(waitUntilOtherIs(true, 10000)) << "a stopped Pulcro kept the keyboard";
    const qint64 back = sinceStop.elapsed();
    std::printf("stop to keys back at another client: %lld ms\n", static_cast<long long>(back));
    RecordProperty("stopToInputBackMs", static_cast<int>(back));
    // The promise to the user: input back within 2.5 s whatever happens to Pulcro.
    EXPECT_LT(back, 2500);
    EXPECT_EQ(typeAtOther("ok"), 2);

    pulcro->signal(SIGCONT);
    ASSERT_TRUE(waitUntilOtherIs(false)) << "the lock did not take the keyboard again";
    EXPECT_EQ(typeAtOther("abc"), 0);
    ASSERT_EQ(runTool({"xdotool", "key", "--delay", "150", "Escape", "Escape", "Escape"}), 0);
    ASSERT_TRUE(waitUntilOtherIs(true)) << "three Escapes did not end the resumed lock";
    EXPECT_EQ(typeAtOther("abc"), 3);
}

// Sounds are read when they can first play: a start reads no clip. The first lock decodes its
// clips for the cache in a child process and a later process's lock reads them; neither maps
// FFmpeg, and both end up with the same shared libraries. With click sounds off nothing plays
// unasked, so neither loads the sound output's library either.
TEST_F(PulcroE2E, aFirstLockDecodesItsClipsAsideAndMapsWhatALaterLockMaps) {
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    const std::vector<std::pair<std::string, std::string>> env = {
        {"XDG_CACHE_HOME", cache.path().toStdString()}};
    const QDir sounds(cache.filePath(QStringLiteral("pulcro/sounds")));
    const auto entries = [&] {
        QStringList found;
        for (const QFileInfo& f : sounds.entryInfoList({QStringLiteral("*.pcm")}, QDir::Files))
            found << f.fileName() + QLatin1Char(' ') +
                         QString::number(f.lastModified().toMSecsSinceEpoch());
        return found;
    };
    const auto libraries = [](pid_t pid) {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        std::set<QByteArray> found;
        if (!maps.open(QIODevice::ReadOnly))
            return found;
        for (const QByteArray& line : maps.readAll().split('\n')) {
            const int slash = line.indexOf('/');
            if (slash >= 0 && line.contains(".so"))
                found.insert(line.mid(slash));
        }
        return found;
    };
    const auto mapsDecoder = [&](const std::set<QByteArray>& libs) {
        return std::any_of(libs.begin(), libs.end(), [](const QByteArray& l) {
            return l.contains("libavcodec") || l.contains("pulcro-clip-decoder");
        });
    };
    const auto mapsSoundOutput = [](const std::set<QByteArray>& libs) {
        return std::any_of(libs.begin(), libs.end(),
                           [](const QByteArray& l) { return l.contains("libSDL2"); });
    };
    const auto lockAndUnlock = [&] {
        clickLockButton();
        ASSERT_TRUE(waitUntilOtherIs(false)) << "the lock never took the keyboard";
        ASSERT_EQ(runTool({"xdotool", "key", "--delay", "150", "Escape", "Escape", "Escape"}), 0);
        ASSERT_TRUE(waitUntilOtherIs(true)) << "three Escapes did not end the lock";
    };

    startPulcro(env);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(entries().isEmpty()) << "a start read its clips";
    EXPECT_FALSE(mapsDecoder(libraries(pulcro->pid())));
    lockAndUnlock();
    ASSERT_FALSE(HasFatalFailure());
    // The chosen click and the completion sound, decoded when the lock began.
    ASSERT_EQ(entries().size(), 2);
    const std::set<QByteArray> firstLibraries = libraries(pulcro->pid());
    EXPECT_FALSE(mapsDecoder(firstLibraries));
    EXPECT_FALSE(mapsSoundOutput(firstLibraries));
    pulcro.reset();

    const QStringList before = entries();
    startPulcro(env);
    ASSERT_FALSE(HasFatalFailure());
    lockAndUnlock();
    ASSERT_FALSE(HasFatalFailure());
    const std::set<QByteArray> secondLibraries = libraries(pulcro->pid());
    EXPECT_FALSE(mapsDecoder(secondLibraries));
    EXPECT_FALSE(mapsSoundOutput(secondLibraries));
    EXPECT_EQ(entries(), before); // read, not written again
    EXPECT_EQ(firstLibraries, secondLibraries);
}

TEST_F(PulcroE2E, aGrabHeldByAnotherClientRefusesTheLock) {
    startPulcro();
    other->focus(otherWindow);
    ASSERT_EQ(other->grabKeyboard(), XCB_GRAB_STATUS_SUCCESS);
    clickLockButton();
    // A lock starts by bringing Pulcro to the front; its grab attempt follows in the same step.
    ASSERT_TRUE(waitUntil([&] { return other->inputFocus() != otherWindow; }, 20000))
        << "Pulcro never started to lock";
    ASSERT_TRUE(waitForStillPicture());
    shots.emplace_back(QStringLiteral("e2e-refused"), screen->grab(windowRect));

    // The other client still holds the keyboard, and gets it all once it lets go.
    other->receive();
    other->resetCounts();
    input->tap(kProbe);
    EXPECT_EQ(other->receive().keyPresses, 1);
    other->ungrab();
    EXPECT_EQ(probeReachesOther(), std::optional<bool>(true));
}

// A termination signal while locked: the lock ends as unlock ends it (the fn-key mode and caps
// lock as they were before) and the program quits normally.
class PulcroTerminated : public PulcroE2E, public ::testing::WithParamInterface<int> {};

TEST_P(PulcroTerminated, whileLockedEndsTheLockAndQuitsNormally) {
    ASSERT_EQ(capsLock(), std::optional<bool>(false));
    startPulcro();
    clickLockButton();
    ASSERT_TRUE(waitUntilOtherIs(false)) << "the lock never took the keyboard";
    EXPECT_EQ(fnMode.mode(), "2") << "the lock did not put the function keys first";
    EXPECT_EQ(fnMode.touchBar(), "1") << "the Touch Bar does not show the function keys";
    input->tap(KEY_CAPSLOCK + 8); // swallowed, but the lock state still toggles below the grab
    ASSERT_TRUE(waitUntil([&] { return capsLock() == std::optional<bool>(true); }));

    pulcro->signal(GetParam());
    EXPECT_EQ(pulcro->waitForExit(20000), 0)
        << "ended by the signal itself, or with a failure, or not at all";
    EXPECT_EQ(fnMode.mode(), "1");
    EXPECT_EQ(fnMode.touchBar(), "2");
    EXPECT_EQ(capsLock(), std::optional<bool>(false));
    EXPECT_TRUE(waitUntilOtherIs(true));
    if (capsLock() == std::optional<bool>(true))
        input->tap(KEY_CAPSLOCK + 8); // leave the shared server as it was
}

INSTANTIATE_TEST_SUITE_P(Signals, PulcroTerminated, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM  ? "sigterm"
                                                : info.param == SIGINT ? "sigint"
                                                                       : "sighup");
                         });

// The X server goes away while locked: Qt ends the process from inside (exit(1)), and what
// needs no display is put back on the way out.
TEST(PulcroDisplayLost, whileLockedTheFnModeIsPutBackBeforeTheProcessEnds) {
    std::string whyNot;
    auto server = XvfbServer::start(whyNot);
    if (!server)
        GTEST_SKIP() << "needs Xvfb: " << whyNot;
    FnModeFolder fnMode("1");
    std::vector<std::pair<std::string, std::string>> env = fnMode.environment();
    env.emplace_back("DISPLAY", server->display());
    PulcroProcess pulcro(PULCRO_BINARY, QString(), {"--lock"}, env);
    ASSERT_TRUE(pulcro.started());
    {
        // The lock holds the keyboard once another client cannot grab it.
        XClient probe(server->display());
        ASSERT_TRUE(probe.ok());
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto status = probe.grabKeyboard();
                if (status == XCB_GRAB_STATUS_SUCCESS)
                    probe.ungrab();
                return status == XCB_GRAB_STATUS_ALREADY_GRABBED;
            },
            60000))
            << "the lock never took the keyboard";
    }
    ASSERT_EQ(fnMode.mode(), "2");
    ASSERT_EQ(fnMode.touchBar(), "1");
    server.reset(); // the display is gone

    // How it ends is Qt's (status 1; a sanitizer's leak report at exit may change it): what
    // matters is that it ends and what it put back on the way.
    ASSERT_TRUE(waitUntil([&] { return !pulcro.running(); }, 20000))
        << "the program outlived its display";
    EXPECT_EQ(fnMode.mode(), "1");
    EXPECT_EQ(fnMode.touchBar(), "2");
}

} // namespace
} // namespace pulcro::testing
