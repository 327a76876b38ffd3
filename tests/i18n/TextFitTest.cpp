// Every text of the windows fits its place in each language Pulcro speaks, and a run in English
// shows no Spanish source text: the main window at its minimum size (free, locked, with its
// options menu open, without keyboard access), the tray panel and every page of the
// introduction for each way a session takes the keyboard.
#include "LeakCheckPause.h"
#include "MainLoopWait.h"
#include "QuickItemTree.h"
#include "app/PulcroApp.h"
#include "app/TrayItem.h"
#include "i18n/Translations.h"
#include "model/SettingsKeys.h"
#include "platform/SystemAppearance.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace pulcro {
namespace {

using testing::itemNamed;
using testing::itemsUnder;
using testing::waitUntil;
using testing::waitUntilStill;

// A text as the reader sees it: no markup, spaces as one.
QString plain(QString text) {
    // Tags and ** go first and the spaces last, so a gap left by removed markup closes too: "a
    // <b>b</b>", a line break and "c" become "a b c".
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.remove(QStringLiteral("**"));
    return text.simplified();
}

// The Spanish sources of the English file whose English differs, each as a pattern a shown text
// may match (its numbers and arguments free).
std::vector<std::pair<QString, QRegularExpression>> spanishSources() {
    std::vector<std::pair<QString, QRegularExpression>> out;
    QFile file(QStringLiteral(PULCRO_ENGLISH_TS));
    // An empty list means the file could not be read; expectNoSpanish() fails on it, so a wrong
    // path cannot pass for a window without Spanish.
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            // Kept for the translation element that follows: the pairing relies on a message
            // giving its source first.
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // A plural message holds one child element per form. Without this flag the reader
            // would raise an error at the first child and the loop would end there; with it the
            // forms come back joined, which is enough for the comparison below.
            const QString translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // Compared without markup, as the window texts are later. A text equal in both
            // languages would otherwise be reported as untranslated in a correct English window.
            if (plain(translation) == plain(source))
                continue; // the same in both languages ("Pulcro", "Trackpad")
            QString pattern = QRegularExpression::escape(plain(source));
            pattern.replace(QRegularExpression(QStringLiteral("%(?:n|\\d)")), QStringLiteral(".+"));
            // Anchored at both ends, so a longer text that merely contains a short Spanish source
            // does not match it.
            out.emplace_back(
                source, QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$")));
        }
    }
    return out;
}

// Climbs to the root because opacity() gives an item's own value: a child at 1.0 inside a parent
// at 0.0 cannot be seen. A null item counts as shown, so callers test for null first.
bool shown(const QQuickItem* item) {
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() <= 0.0)
            return false;
    }
    return true;
}

// Opacities multiply down the tree: 0.5 inside a parent at 0.5 is drawn at 0.25. layoutOf()
// records this so that a fade of any ancestor counts as movement.
double effectiveOpacity(const QQuickItem* item) {
    double opacity = 1.0;
    for (const QQuickItem* i = item; i; i = i->parentItem())
        opacity *= i->opacity();
    return opacity;
}

bool isText(const QQuickItem* item) {
    // Asked by class name, which needs no private Qt header; inherits() also accepts QML types
    // that are built on Text.
    return item->inherits("QQuickText");
}

// Pictograms, whose glyphs are no text to read (a badge overhangs its symbol on purpose), and
// decorations that move for ever.
bool isPictogram(const QQuickItem* item) {
    // Types defined in QML carry a generated ending in their class name, so only the beginning is
    // compared. "Symbol_QMLTYPE" includes the start of that ending, which keeps out types whose
    // names merely begin with Symbol.
    const QString type = QString::fromLatin1(item->metaObject()->className());
    return type.startsWith(QLatin1String("Symbol_QMLTYPE")) ||
           type.startsWith(QLatin1String("OnboardingPulseSymbol")) ||
           type.startsWith(QLatin1String("OnboardingSparkles"));
}

// Walks the visual tree with its own stack, the last child first. Children are pushed only after
// their parent has passed the tests, so a hidden item or a pictogram takes everything below it out
// of the result.
std::vector<QQuickItem*> shownTexts(QQuickWindow* window) {
    std::vector<QQuickItem*> out;
    std::vector<QQuickItem*> items{window->contentItem()};
    while (!items.empty()) {
        QQuickItem* item = items.back();
        items.pop_back();
        if (isPictogram(item) || !shown(item))
            continue;
        if (isText(item) && !item->property("text").toString().isEmpty())
            out.push_back(item);
        for (QQuickItem* child : item->childItems())
            items.push_back(child);
    }
    return out;
}

// Where each shown text sits and what it says: still once every transition has ended.
QString layoutOf(QQuickWindow* window) {
    QString out;
    for (QQuickItem* text : shownTexts(window)) {
        // Scene coordinates, so a text carried along by a moving or scaled ancestor changes its
        // line although its own x and y stay the same.
        const QRectF r = text->mapRectToScene(text->boundingRect());
        out += QStringLiteral("%1 %2,%3 %4x%5 %6\n")
                   .arg(text->property("text").toString())
                   .arg(r.x())
                   .arg(r.y())
                   .arg(r.width())
                   .arg(r.height())
                   .arg(effectiveOpacity(text));
    }
    return out;
}

// Names the text by the nearest item with an objectName, starting at the text itself; the place
// stays empty when none has one.
QString describe(QQuickItem* item) {
    QString path;
    for (QQuickItem* i = item; i; i = i->parentItem()) {
        if (!i->objectName().isEmpty()) {
            path = i->objectName();
            break;
        }
    }
    return QStringLiteral("\"%1\" (in %2)").arg(item->property("text").toString(), path);
}

// Every text shown whole: not elided, inside its box and inside the window.
void expectTextsFit(QQuickWindow* window, const QString& view) {
    // Tolerance on each side, in scene units: a box from 0 to 100 accepts a text painted from -1
    // to 101.
    constexpr double kSlack = 1.0;
    const QRectF scene(0, 0, window->width(), window->height());
    for (QQuickItem* text : shownTexts(window)) {
        SCOPED_TRACE(view.toStdString());
        // Set by Qt Quick when a text was elided or lost lines to its line limit. Such a text
        // still fits its box, so the geometry tests below would not notice it.
        EXPECT_FALSE(text->property("truncated").toBool())
            << "cut off: " << describe(text).toStdString();
        // For a Text item this is the area of the laid-out text, not the item's width and height,
        // so text that runs over its own item shows here.
        const QRectF painted = text->mapRectToScene(text->boundingRect());
        // Inside its parent and every item around that: a column that grows with its text
        // must not carry it past the shape it is drawn on.
        for (QQuickItem* box = text->parentItem(); box && box->parentItem();
             box = box->parentItem()) {
            if (box->width() <= 0 || box->height() <= 0)
                continue; // positioners of no size of their own hold no text
            // Box and text are both taken to the scene, where they can be compared whatever
            // positions and scales lie between them.
            const QRectF area = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()))
                                    .adjusted(-kSlack, -kSlack, kSlack, kSlack);
            EXPECT_TRUE(area.contains(painted))
                << "paints outside "
                << (box == text->parentItem() ? "its parent " : "an item around it ")
                << box->metaObject()->className() << " " << box->objectName().toStdString() << ": "
                << describe(text).toStdString() << " text " << painted.x() << "," << painted.y()
                << " " << painted.width() << "x" << painted.height() << ", box " << area.x() << ","
                << area.y() << " " << area.width() << "x" << area.height();
            // Stops at the innermost box that is overrun, so the same overhang is not reported
            // again for each item further out.
            if (!area.contains(painted))
                break;
        }
        // The loop above leaves out the root item, so the bounds of the window are tested here.
        EXPECT_TRUE(scene.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(painted))
            << "leaves the window: " << describe(text).toStdString();
    }
}

// Runs the application on a simulated platform in the language given as parameter. A test calls
// start(), brings a window into the state it wants and hands it to check(), which waits for rest,
// tests the geometry and, outside Spanish, looks for source texts.
class TextFit : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        language = QString::fromLatin1(GetParam());
        // The source texts are Spanish, so that run needs no catalogue. For the other language it
        // is in place before start() builds the app and its windows.
        if (language != QLatin1String("es"))
            translations.emplace(language);
    }
    // Ends the app while the translations and the temporary folder still exist. `platform` must
    // not be used after this.
    void TearDown() override { app.reset(); }

    // Builds platform, settings and app anew and may be called again within one test. The ASSERTs
    // leave only this function when they fail; the calling test goes on.
    void start(bool introductionDone, bool trusted = true,
               std::optional<InputAccessRoute> route = std::nullopt) {
        auto sim = std::make_unique<SimulatedPlatform>();
        // Taken before ownership moves to the app, so that a test can still change the platform
        // while the app runs.
        platform = sim.get();
        platform->accessGranted = trusted;
        platform->route = route;
        for (const char* icon : {"io.github.pulcro.Pulcro-symbolic.svg",
                                 "io.github.pulcro.Pulcro-locked-symbolic.svg"})
            platform->resources[std::string("icons/") + icon] =
                std::string(PULCRO_RESOURCE_DIR "/icons/") + icon;
        auto store = std::make_unique<SettingsStore>(dir.filePath("settings.json"));
        // Written on every start, because starts within one test share the folder and with it the
        // settings file.
        store->writeBool(settings::onboardingComplete, introductionDone);
        app = std::make_unique<PulcroApp>(std::move(sim), std::move(store),
                                          std::make_unique<FixedSystemAppearance>());
        ASSERT_TRUE(app->showWindows());
        QQuickWindow* window = app->mainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The smallest the window can be.
        window->resize(window->minimumWidth(), window->minimumHeight());
        // A resize takes effect through the window system and later events. Measuring before the
        // content has followed would test the old, larger layout.
        ASSERT_TRUE(waitUntil([window] {
            return window->contentItem()->width() == window->minimumWidth() &&
                   window->contentItem()->height() == window->minimumHeight();
        }));
    }

    // Texts in the middle of a transition may lie outside their boxes or be half faded, so nothing
    // is measured until layoutOf() stops changing.
    void settle(QQuickWindow* window) {
        ASSERT_TRUE(waitUntilStill([window] { return layoutOf(window); }))
            << "the texts never came to rest";
    }

    // Checks the window as it is now; `shot` names its picture under /work/shots when set.
    void check(QQuickWindow* window, const QString& view, const QString& shot = QString()) {
        settle(window);
        expectTextsFit(window, view);
        if (language != QLatin1String("es"))
            expectNoSpanish(window, view);
        if (!shot.isEmpty()) {
            // Pictures are written only when this variable names a folder; "main-window" in the
            // English run becomes main-window-en.png there.
            const QString folder = qEnvironmentVariable("PULCRO_SHOTS_DIR");
            if (!folder.isEmpty()) {
                // Saving an image does not create missing folders.
                QDir().mkpath(folder);
                window->grabWindow().save(
                    QStringLiteral("%1/%2-%3.png").arg(folder, shot, language));
            }
        }
    }

    void expectNoSpanish(QQuickWindow* window, const QString& view) {
        // Read once per process and shared by the later checks, since the file does not change
        // during a run.
        static const auto sources = spanishSources();
        ASSERT_FALSE(sources.empty()) << "no translations read from " PULCRO_ENGLISH_TS;
        for (QQuickItem* text : shownTexts(window)) {
            // Cleaned the same way as the sources, otherwise markup or line breaks would keep an
            // untranslated text from matching.
            const QString shownText = plain(text->property("text").toString());
            for (const auto& [source, pattern] : sources) {
                EXPECT_FALSE(pattern.match(shownText).hasMatch())
                    << view.toStdString() << ": the Spanish source \"" << source.toStdString()
                    << "\" is shown untranslated (" << describe(text).toStdString() << ")";
            }
        }
    }

    // Follows the overlay's `item` to the loaded view and from there to its `model`. Returns null
    // when one of these steps finds nothing, so the caller has to test the result.
    QObject* introduction() const {
        QQuickItem* overlay =
            app->mainWindow()->findChild<QQuickItem*>(QStringLiteral("introductionOverlay"));
        QObject* view = overlay ? overlay->property("item").value<QObject*>() : nullptr;
        return view ? view->property("model").value<QObject*>() : nullptr;
    }

    void click(QQuickWindow* window, const char* name) {
        QQuickItem* item = itemNamed(window->contentItem(), QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        // The click goes to the window at the item's centre, as a real one would, and therefore
        // reaches whatever lies on top at that point.
        const QPoint centre =
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
    }

    // Members are destroyed in reverse order, so the app would go before the translations and the
    // folder even without TearDown().
    QTemporaryDir dir;
    QString language;
    std::optional<Translations> translations;
    SimulatedPlatform* platform = nullptr;
    std::unique_ptr<PulcroApp> app;
};

TEST_P(TextFit, mainWindowAtItsMinimumSize) {
    start(true);
    QQuickWindow* window = app->mainWindow();
    check(window, QStringLiteral("main window"), QStringLiteral("main-window"));

    click(window, "optionsButton");
    // The menu's content may not exist before the menu opens, so both a missing item and a hidden
    // one mean "not yet".
    ASSERT_TRUE(waitUntil([window] {
        QQuickItem* menu = itemNamed(window->contentItem(), QStringLiteral("optionsMenuContent"));
        return menu && shown(menu);
    }));
    check(window, QStringLiteral("options menu"), QStringLiteral("options-menu"));
    QTest::keyClick(window, Qt::Key_Escape);
    // Waits for the menu to go, since its texts would otherwise be among those checked in the
    // locked window.
    ASSERT_TRUE(waitUntil([window] {
        QQuickItem* menu = itemNamed(window->contentItem(), QStringLiteral("optionsMenuContent"));
        return !menu || !shown(menu);
    }));

    app->blocker().lock();
    ASSERT_TRUE(app->blocker().isLocked());
    check(window, QStringLiteral("main window, locked"), QStringLiteral("main-window-locked"));
    app->blocker().unlock();
}

TEST_P(TextFit, mainWindowWithoutKeyboardAccess) {
    start(true, false);
    app->blocker().lock(); // refused: the footer says why
    ASSERT_FALSE(app->blocker().isLocked());
    check(app->mainWindow(), QStringLiteral("main window, no access"),
          QStringLiteral("main-window-no-access"));
}

// Each refused lock says its cause and what to do, in the footer of the smallest window.
TEST_P(TextFit, mainWindowExplainsEachRefusedLock) {
    // One app serves all the causes; each new attempt to lock replaces the refusal of the one
    // before.
    start(true);
    for (LockRefusal cause :
         {LockRefusal::failed, LockRefusal::notAuthorised, LockRefusal::noAuthenticationAgent,
          LockRefusal::dialogDismissed, LockRefusal::keyboardBusy, LockRefusal::guardMissing,
          LockRefusal::nothingHeld, LockRefusal::noActiveSession, LockRefusal::sessionUnknown}) {
        SCOPED_TRACE(describe(cause));
        // Both are needed: the first makes the attempt fail, the second says why.
        platform->tapAvailable = false;
        platform->tapRefusal = TapRefusal{cause, QString()};
        app->blocker().lock();
        ASSERT_FALSE(app->blocker().isLocked());
        // Makes sure the footer is checked with the text for this cause and not with a general
        // one.
        ASSERT_EQ(app->blocker().lockRefusalCause(), cause);
        const QString name = QString::fromLatin1(describe(cause));
        check(app->mainWindow(), QStringLiteral("main window, refused: %1").arg(name),
              QStringLiteral("main-window-refused-%1").arg(QString(name).replace(' ', '-')));
    }
}

TEST_P(TextFit, trayPanelFreeAndLocked) {
    start(true);
    TrayItem& item = *app->trayItem();
    item.togglePanel(QRect(600, 0, 22, 22), QPoint());
    // Turns null if the window is deleted, where a plain pointer would dangle.
    QPointer<QQuickWindow> panel = item.panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    check(panel, QStringLiteral("panel"), QStringLiteral("panel"));
    app->blocker().lock();
    ASSERT_TRUE(app->blocker().isLocked());
    check(panel, QStringLiteral("panel, locked"), QStringLiteral("panel-locked"));
    app->blocker().unlock();
}

// A lock refused for the missing access says in the panel's header what to install or grant.
TEST_P(TextFit, trayPanelSaysWhatToInstallOrGrant) {
    for (InputAccessRoute route :
         {InputAccessRoute::notPermitted, InputAccessRoute::guardMissing}) {
        const QString name = route == InputAccessRoute::notPermitted ? QStringLiteral("grant")
                                                                     : QStringLiteral("install");
        SCOPED_TRACE(name.toStdString());
        // A new app for each route, as access and route are set before it is built.
        start(true, false, route);
        // Refused before the panel opens, so the header has its explanation when the panel is
        // first laid out.
        app->blocker().lock();
        ASSERT_EQ(app->blocker().lockRefusalCause(), LockRefusal::noInputAccess);
        TrayItem& item = *app->trayItem();
        item.togglePanel(QRect(600, 0, 22, 22), QPoint());
        QPointer<QQuickWindow> panel = item.panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        check(panel, QStringLiteral("panel, refused: ") + name,
              QStringLiteral("panel-refused-") + name);
    }
}

TEST_P(TextFit, aboutWindow) {
    // Lasts to the end of the test body; TearDown() runs after it has ended.
    const testing::LeakCheckPause pause;
    start(true);
    // Version and icon are set before the window is opened below, which is when they are wanted.
    platform->programVersion = QStringLiteral("1.0.0");
    platform->resources["icon-dark.svg"] = PULCRO_RESOURCE_DIR "/icon-dark.svg";
    TrayItem& item = *app->trayItem();
    item.showAbout();
    QQuickWindow* about = item.aboutWindow();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    check(about, QStringLiteral("about window"), QStringLiteral("about"));
    if (language != QLatin1String("es")) {
        // The title belongs to the window and not to its items, so the search for Spanish texts
        // does not reach it.
        EXPECT_NE(about->title(), QStringLiteral("Acerca de Pulcro")) << "an untranslated title";
    }
}

// A way to the keyboard with the name it has in traces and picture files.
struct RouteName {
    InputAccessRoute route;
    const char* name;
};

// Every page of the introduction, on a session of each kind.
TEST_P(TextFit, everyIntroductionPageOnEverySession) {
    const RouteName routes[] = {
        {InputAccessRoute::x11Grab, "x11-grab"},
        {InputAccessRoute::inputGroup, "input-group"},
        {InputAccessRoute::polkitRule, "polkit-rule"},
        {InputAccessRoute::password, "password"},
        {InputAccessRoute::notPermitted, "not-permitted"},
        {InputAccessRoute::guardMissing, "guard-missing"},
    };
    for (const RouteName& r : routes) {
        SCOPED_TRACE(r.name);
        // Access follows from the route, so the two never contradict each other in a case.
        start(false, routeGrantsAccess(r.route), r.route);
        QQuickWindow* window = app->mainWindow();
        // Belongs to the app just started, so it has to be fetched again for each route.
        QObject* model = introduction();
        ASSERT_NE(model, nullptr);
        const char* pages[] = {"welcome", "features", "permission", "detection", "done"};
        for (int step = 0; step < 5; ++step) {
            // The step is the index into `pages`, whose order must be that of the introduction: 0
            // is welcome, 4 is done.
            ASSERT_TRUE(waitUntil([&] { return model->property("step").toInt() == step; }));
            const QString view =
                QStringLiteral("introduction, %1 page, %2").arg(pages[step], r.name);
            // Two routes are pictured on all five pages and the other four on the permission page
            // alone: 2 × 5 + 4 = 14 pictures for a language, and one more for the test lock.
            const bool pictured = r.route == InputAccessRoute::password ||
                                  r.route == InputAccessRoute::notPermitted || step == 2;
            check(window, view,
                  pictured ? QStringLiteral("introduction-%1-%2").arg(pages[step], r.name)
                           : QString());
            if (step == 3 && r.route == InputAccessRoute::password) {
                // The detection page with its test lock on.
                QMetaObject::invokeMethod(model, "lockForTest");
                ASSERT_TRUE(waitUntil([&] { return model->property("detectionLocked").toBool(); }));
                check(window, view + QStringLiteral(", locked"),
                      QStringLiteral("introduction-detection-locked"));
                // The test lock is released before the introduction moves on to its last page.
                app->blocker().unlock();
            }
            if (step < 4)
                QMetaObject::invokeMethod(model, "advance");
        }
        // Ends this app before the next start() constructs another; the assignment there would
        // replace the old one only after the new one was built.
        app.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::Values("es", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows only letters, digits and underscores in such a
                             // name; the language codes qualify and give names ending in /es and
                             // /en.
                             return std::string(info.param);
                         });

} // namespace
} // namespace pulcro
