// The program as a package installs it: `cmake --install` into a staging folder, then the
// installed binary started on a private X server, far from the build tree.
#include "PictureCheck.h"
#include "PulcroProcess.h"
#include "PulcroWindow.h"
#include "ScreenCapture.h"
#include "X11TestEnvironment.h"
#include "XClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace pulcro::testing {
namespace {

// Each test gets a fresh fixture, so each one installs into a staging folder of its own.
class InstalledPulcro : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves SetUp here, but TearDown still runs, with no shots collected.
        if (!x11SkipReason().empty())
            GTEST_SKIP() << "needs a private X server: " << x11SkipReason();
        ASSERT_TRUE(stage.isValid());
        prefix = stage.filePath(QStringLiteral("usr"));
        // Stripping drops debug information, which would otherwise carry source paths into the
        // binary that the path test searches.
        ASSERT_EQ(runTool({PULCRO_CMAKE, "--install", PULCRO_BUILD_DIR, "--prefix",
                           prefix.toStdString(), "--strip"}),
                  0)
            << "cmake --install failed";
        client = std::make_unique<XClient>(x11Display());
        ASSERT_TRUE(client->ok());
        screen = std::make_unique<ScreenCapture>(client->connection());
    }
    void TearDown() override { saveScreenshots(QStringLiteral(PULCRO_E2E_SCREENSHOT_DIR), shots); }

    // Starts a binary and returns its window once drawn and unchanged over a quarter second.
    QImage stillWindowOf(const std::string& binary) {
        // Local to this call, so the object is destroyed on return, before a caller starts the
        // next binary.
        PulcroProcess pulcro(binary);
        EXPECT_TRUE(pulcro.started());
        const QRect rect = waitForPulcroWindow(pulcro, *screen);
        EXPECT_FALSE(rect.isEmpty()) << binary << " never showed a window";
        // ASSERT cannot be used in a function that returns a value, so failure is passed on as a
        // null image, which the caller asserts on.
        if (rect.isEmpty())
            return {};
        QImage last;
        QImage still;
        waitUntil(
            [&] {
                // A picture counts as still when two grabs in a row are equal. The first poll has
                // only the null image to compare with, so at least two are needed: grabs A, B, B
                // end the wait on the third. The drawn check keeps two equal black grabs from
                // counting.
                const QImage now = screen->grab(rect);
                if (looksDrawn(now) && now == last)
                    still = now;
                last = now;
                return !still.isNull();
            },
            30000, std::chrono::milliseconds(250));
        // Still null when no two grabs matched within 30 seconds.
        return still;
    }

    QTemporaryDir stage;
    QString prefix;
    std::unique_ptr<XClient> client;
    // Declared after the client whose connection it uses, so it is destroyed first.
    std::unique_ptr<ScreenCapture> screen;
    Screenshots shots;
};

TEST_F(InstalledPulcro, laysOutTheDesktopFilesUnderThePrefix) {
    const char* expected[] = {
        "bin/pulcro",
        "share/applications/io.github.pulcro.Pulcro.desktop",
        "share/metainfo/io.github.pulcro.Pulcro.metainfo.xml",
        "share/icons/hicolor/scalable/apps/io.github.pulcro.Pulcro.svg",
        "share/icons/hicolor/symbolic/apps/io.github.pulcro.Pulcro-symbolic.svg",
        "share/icons/hicolor/symbolic/apps/io.github.pulcro.Pulcro-locked-symbolic.svg",
        "share/pulcro/resources/icon-light.svg",
        "share/pulcro/resources/Sounds/level-up.m4a",
        "share/pulcro/resources/fonts/MaterialIcons-Regular.ttf",
        "share/pulcro/resources/help/input-access.html",
        "share/pulcro/resources/help/input-access.en.html",
        "share/pulcro/resources/help/help.css",
        "share/man/man1/pulcro.1.gz",
        "share/doc/pulcro/copyright",
    };
    // EXPECT lets the loop go on, so one run names all the absent paths.
    for (const char* path : expected)
        EXPECT_TRUE(QFileInfo::exists(prefix + "/" + path)) << path;
    // Every helper program built for the build tree's libexec/pulcro is installed beside it.
    const QDir built(QStringLiteral(PULCRO_BUILD_DIR "/" PULCRO_HELPERDIR));
    // The list comes from the build folder, so a new helper is checked without an edit here. The
    // filter passes over files that are not executable.
    for (const QString& helper : built.entryList(QDir::Files | QDir::Executable))
        EXPECT_TRUE(QFileInfo(prefix + "/" PULCRO_HELPERDIR "/" + helper).isExecutable())
            << helper.toStdString();
}

TEST_F(InstalledPulcro, theInstalledProgramKnowsNoPathOfTheBuildMachine) {
    if (PULCRO_SANITIZED)
        GTEST_SKIP() << "the sanitizers compile the source path of every checked line in";
    QFile binary(prefix + QStringLiteral("/bin/pulcro"));
    ASSERT_TRUE(binary.open(QIODevice::ReadOnly));
    // Searched as raw bytes over the whole length; zero bytes inside the binary do not end the
    // search.
    const QByteArray bytes = binary.readAll();
    EXPECT_FALSE(bytes.contains(PULCRO_SOURCE_DIR)) << "the source folder is compiled in";
    EXPECT_FALSE(bytes.contains(PULCRO_BUILD_DIR)) << "the build folder is compiled in";
}

TEST_F(InstalledPulcro, startsFromTheStagingFolderAndDrawsWhatTheBuiltOneDraws) {
    const QImage installed = stillWindowOf((prefix + QStringLiteral("/bin/pulcro")).toStdString());
    ASSERT_FALSE(installed.isNull()) << "the installed program's window was never drawn";
    shots.emplace_back(QStringLiteral("installed-main-window"), installed);
    // Same fonts, pictograms and pictures as the program in the build tree: a resource the
    // installed one missed would show as a different picture.
    const QImage built = stillWindowOf(PULCRO_BINARY);
    // A null picture would make the comparison below return 1 and hide that the window was never
    // drawn.
    ASSERT_FALSE(built.isNull());
    // Fewer than one pixel in a hundred may differ: under 6000 in a window of 1000 by 600. Windows
    // of different sizes score 1 and fail too.
    EXPECT_LT(difference(installed, built), 0.01);
}

} // namespace
} // namespace pulcro::testing
