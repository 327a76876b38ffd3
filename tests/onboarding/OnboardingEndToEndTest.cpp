// The introduction in the real program under a private X server: a first start with empty
// settings walks it with clicks (the pages are found on screen by their colours), runs the
// detection test with real key presses, and finishes; a second start shows the main window alone.
#include "PulcroProcess.h"
#include "PulcroWindow.h"
#include "ScreenCapture.h"
#include "X11TestEnvironment.h"
#include "XClient.h"
#include "XvfbServer.h"

#include "engine/HardwareOnlyKeysCodec.h"
#include "model/ANSIKeyboardLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <signal.h>
#include <thread>

namespace pulcro::testing {
namespace {

bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The introduction's background, sRGB 0.07/0.07/0.08.
constexpr QRgb kBackground = 0xFF121214;
// The fills of the blue, green, orange and grey buttons (the desktop's tints darkened under their
// white labels), in either appearance.
const std::vector<QRgb> kBlue = {0xFF0072E5, 0xFF0070EB};
const std::vector<QRgb> kGreen = {0xFF1E8738, 0xFF23863C};
const std::vector<QRgb> kOrange = {0xFFA86600, 0xFFAD6500};
const std::vector<QRgb> kGray = {0xFF8E8E93};

// The bounding box of the pixels of one of the colours inside area; empty when none.
QRect boxOf(const QImage& image, const QRect& area, const std::vector<QRgb>& colours) {
    QRect box;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y) {
        for (int x = a.left(); x <= a.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            for (QRgb c : colours) {
                if (near(p, c, 6)) {
                    box |= QRect(x, y, 1, 1);
                    break;
                }
            }
        }
    }
    // A few stray pixels of a glyph are not a button.
    return box.width() >= 20 && box.height() >= 12 ? box : QRect();
}

// The page the introduction shows, read from its page dots (the current one is a 22-point
// white capsule, the others 6-point dots, 5 apart, from 36 points in); none without them.
std::optional<int> pageOf(const QImage& image) {
    for (int y = image.height() - 70; y < image.height() - 10; ++y) {
        int run = 0;
        for (int x = 20; x < 200; ++x) {
            if (near(image.pixel(x, y), 0xFFFFFFFF, 20)) {
                ++run;
                continue;
            }
            if (run >= 18)
                return (x - run - 36 + 5) / 11;
            run = 0;
        }
    }
    return std::nullopt;
}

class OnboardingEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = x11InputSkipReason(); !why.empty())
            GTEST_SKIP() << why;
        ASSERT_TRUE(config.isValid());
        input = std::make_unique<XClient>(x11Display());
        ASSERT_TRUE(input->ok());
        screen = std::make_unique<ScreenCapture>(input->connection());
    }
    void TearDown() override {
        pulcro.reset();
        saveScreenshots(QStringLiteral(PULCRO_SCREENSHOT_DIR), shots);
    }

    void start() {
        pulcro = std::make_unique<PulcroProcess>(PULCRO_BINARY, config.path());
        ASSERT_TRUE(pulcro->started());
        windowRect = waitForPulcroWindow(*pulcro, *screen);
        ASSERT_FALSE(windowRect.isEmpty()) << "Pulcro's window never appeared";
        // Drawn: more than one colour.
        ASSERT_TRUE(waitUntil(
            [&] {
                const QImage now = grab();
                if (now.isNull())
                    return false;
                for (int y = 0; y < now.height(); y += 4)
                    for (int x = 0; x < now.width(); x += 4)
                        if (now.pixel(x, y) != now.pixel(0, 0))
                            return true;
                return false;
            },
            60000))
            << "Pulcro's window was never drawn";
    }
    QImage grab() const { return screen->grab(windowRect); }
    // The navigation bar along the bottom: its dots and buttons move through a page change and
    // stop when it is over (the pages themselves may hold a symbol that pulses for good).
    QImage navigationBar() const {
        return screen->grab(
            QRect(windowRect.left(), windowRect.bottom() - 90, windowRect.width(), 90));
    }
    bool waitForNavigationAtRest() {
        return waitUntilStill([&] { return navigationBar(); }, 20000);
    }
    void shoot(const char* name) { shots.emplace_back(QString::fromLatin1(name), grab()); }

    // Waits for the page (and its fade) to settle.
    bool waitForPage(int page) {
        return waitUntil([&] { return pageOf(grab()) == page; }, 20000) &&
               waitForNavigationAtRest();
    }
    // The navigation bar's forward button, by its tint.
    QRect forwardButton(const std::vector<QRgb>& tint) const {
        const QImage image = grab();
        return boxOf(image, QRect(image.width() - 320, image.height() - 90, 320, 90), tint);
    }
    // Clicks the centre of box (window coordinates), then moves the pointer off the buttons so
    // no hover tint is left on the next page.
    void click(const QRect& box) {
        ASSERT_FALSE(box.isEmpty());
        const QPoint c = box.center() + windowRect.topLeft();
        const QPoint rest = windowRect.topLeft() + QPoint(4, windowRect.height() / 2);
        ASSERT_EQ(
            runTool({"xdotool", "mousemove", std::to_string(c.x()), std::to_string(c.y()), "click",
                     "1", "mousemove", std::to_string(rest.x()), std::to_string(rest.y())}),
            0);
    }
    QJsonObject storedValues() const {
        QFile file(config.filePath(QStringLiteral("pulcro/settings.json")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object().value("values").toObject();
    }

    QTemporaryDir config; // XDG_CONFIG_HOME of both starts
    std::unique_ptr<XClient> input;
    std::unique_ptr<ScreenCapture> screen;
    std::unique_ptr<PulcroProcess> pulcro;
    QRect windowRect;
    Screenshots shots;
};

TEST_F(OnboardingEndToEnd, aFirstStartWalksTheIntroductionAndTheSecondShowsTheMainWindow) {
    start();
    ASSERT_TRUE(waitForPage(0)) << "the introduction does not cover the main window";
    EXPECT_TRUE(near(grab().pixel(10, 60), kBackground, 2));
    shoot("e2e-onboarding-0-welcome");

    click(forwardButton(kBlue)); // "Siguiente"
    ASSERT_TRUE(waitForPage(1));
    shoot("e2e-onboarding-1-features");
    click(forwardButton(kBlue)); // "Siguiente"
    ASSERT_TRUE(waitForPage(2));
    shoot("e2e-onboarding-2-permission");
    const QRect next = forwardButton(kBlue); // "Continuar": an X11 session may lock
    ASSERT_FALSE(next.isEmpty()) << "no permission to lock in this session";
    click(next);
    ASSERT_TRUE(waitForPage(3));
    shoot("e2e-onboarding-3-detection");

    // "Bloquear teclado para la prueba", the orange button; then "Omitir" becomes "Confirmar".
    const QImage page = grab();
    click(boxOf(page, QRect(0, 60, page.width(), page.height() - 160), kOrange));
    ASSERT_TRUE(waitUntil([&] { return !forwardButton(kBlue).isEmpty(); }, 20000))
        << "the test lock did not start";
    ASSERT_TRUE(waitForNavigationAtRest());
    shoot("e2e-onboarding-3-detection-locked");

    // Four keys of the top row reach the program; Escape only once (three would unlock).
    ASSERT_EQ(runTool({"xdotool", "key", "--delay", "120", "Escape", "F1", "F2", "F5"}), 0);
    const KeyCodeSet pressed{KEY_ESC, KEY_F1, KEY_F2, KEY_F5};
    const QRgb detectedFill = qRgb(20, 71, 36); // sRGB 0.08/0.28/0.14
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage now = grab();
            int tiles = 0;
            // A line through the tops of the tiles, above their legends.
            const int y =
                boxOf(now, QRect(0, 60, now.width(), now.height() - 160), {detectedFill}).top() + 4;
            bool inTile = false;
            for (int x = 0; x < now.width(); ++x) {
                const bool on = near(now.pixel(x, y), detectedFill, 4);
                tiles += on && !inTile;
                inTile = on;
            }
            return tiles == 4;
        },
        20000))
        << "the four keys did not turn green";
    ASSERT_TRUE(waitForNavigationAtRest());
    shoot("e2e-onboarding-3-detection-four");

    click(forwardButton(kBlue)); // "Confirmar"
    ASSERT_TRUE(waitForPage(4));
    shoot("e2e-onboarding-4-done");
    click(forwardButton(kGreen)); // "Empezar a limpiar"
    ASSERT_TRUE(waitUntil([&] { return !pageOf(grab()); }, 20000))
        << "the introduction did not go away";
    ASSERT_TRUE(waitUntilStill([&] { return grab(); }, 20000));
    EXPECT_FALSE(near(grab().pixel(10, 60), kBackground, 2));
    shoot("e2e-onboarding-5-main-window");
    pulcro->kill(SIGTERM);

    const QJsonObject values = storedValues();
    const QJsonObject complete = values.value("onboardingComplete").toObject();
    EXPECT_EQ(complete.value("type").toString(), "bool");
    EXPECT_EQ(complete.value("value").toBool(), true);
    const QJsonObject hardwareOnly = values.value("vt.undetectableKeys").toObject();
    EXPECT_EQ(hardwareOnly.value("type").toString(), "bytes");
    const auto keys = HardwareOnlyKeysCodec::decode(
        QByteArray::fromBase64(hardwareOnly.value("value").toString().toLatin1()));
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(*keys, ANSIKeyboardLayout().topRowKeyCodes() - pressed);

    // The second start shows the main window alone.
    start();
    ASSERT_TRUE(waitUntilStill([&] { return grab(); }, 20000));
    const QImage second = grab();
    EXPECT_FALSE(pageOf(second).has_value());
    EXPECT_FALSE(near(second.pixel(10, 60), kBackground, 2));
    shots.emplace_back(QStringLiteral("e2e-onboarding-6-second-start"), second);
}

} // namespace
} // namespace pulcro::testing
