/*
 * Drives the real QML introduction in an offscreen window with mouse clicks and compares what it
 * shows with the state of the model, the engine and the settings. OnboardingWindow adds the QML
 * engine and window to the rig and finds items by objectName. A click changes the model's step at
 * once, but the page fades; tests therefore call settle() or grab() before they judge what is
 * visible. Each grab() also saves a screenshot, with the page's step number in its name.
 */
#include "MainLoopWait.h"
#include "OnboardingFixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace pulcro::testing {
namespace {

// The introduction in a window of the main window's default size, offscreen, on the simulated
// platform; the appearance comes from a stand-in palette object.
class OnboardingWindow : public OnboardingRig {
public:
    explicit OnboardingWindow(bool accessGranted, bool dark = true) {
        // Resources must be registered before the window is created, because the view asks for its
        // image while it loads.
        platform.accessGranted = accessGranted;
        platform.resources["icon-dark.svg"] = PULCRO_RESOURCE_DIR "/icon-dark.svg";
        platform.resources["icon-light.svg"] = PULCRO_RESOURCE_DIR "/icon-light.svg";
        qml.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&qml);
        component.setData(R"(
            import QtQuick
            import Pulcro
            Window {
                id: w
                required property var model
                property alias view: view
                property alias theme: theme
                width: 920; height: 520; visible: true; color: "black"
                QtObject { id: theme; property bool isDarkAppearance: true }
                OnboardingView {
                    id: view
                    objectName: "onboarding"
                    anchors.fill: parent
                    model: w.model
                    theme: theme
                }
            })",
                          QUrl(QStringLiteral("qrc:/test/OnboardingWindow.qml")));
        for (const QQmlError& e : component.errors())
            ADD_FAILURE() << e.toString().toStdString();
        // The model is a required property, so it has to be handed over during creation; setting
        // it afterwards would be too late. The view model made by start() stays owned by the rig.
        QObject* object = component.createWithInitialProperties(
            {{"model", QVariant::fromValue<QObject*>(&start(accessGranted))}});
        if (!object)
            ADD_FAILURE() << component.errorString().toStdString();
        // A failure here does not leave the constructor. The window stays null, which is why each
        // test asserts it before doing anything else.
        EXPECT_TRUE(object) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow*>(object));
        if (window) {
            window->property("theme").value<QObject*>()->setProperty("isDarkAppearance", dark);
            // Clicks and grabs need a window that is on screen, so the constructor waits for its
            // exposure.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
    }
    ~OnboardingWindow() {
        // The software scene graph keeps the texture of an image still shown when its window
        // goes; let it drop the image first.
        if (window) {
            if (QQuickItem* image = find("welcomeImage"))
                image->setProperty("source", QString());
            // Gives the scene time to render without the image. The result is ignored, since a
            // failed wait must not keep the window from being torn down.
            waitUntilStill([this] { return pictureWithoutLoopingDecorations(); });
            window->hide();
        }
        window.reset();
        // Carries out deletions still queued by deleteLater() while the QML engine is alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QQuickItem* view() const { return window->property("view").value<QQuickItem*>(); }
    QObject* model() const { return view()->property("model").value<QObject*>(); }
    int step() const { return model()->property("step").toInt(); }

    // The shown item of that objectName (the first one if none is shown), searched through the
    // visual tree, where Loaders and Repeaters put their items.
    QQuickItem* find(const char* name) const {
        // Names can occur more than once, for repeated rows or for a page fading out beside its
        // successor, so a shown item is preferred over the first match.
        std::vector<QQuickItem*> all;
        collect(view(), QString::fromLatin1(name), all);
        for (QQuickItem* item : all) {
            if (isShown(item))
                return item;
        }
        // A hidden item is still returned, so a caller that needs a visible one has to check with
        // isShown(), as shown() and click() do.
        return all.empty() ? nullptr : all.front();
    }
    int countShown(const char* name) const {
        std::vector<QQuickItem*> all;
        collect(view(), QString::fromLatin1(name), all);
        return int(std::count_if(all.begin(), all.end(), isShown));
    }
    static void collect(QQuickItem* item, const QString& name, std::vector<QQuickItem*>& out) {
        if (item->objectName() == name)
            out.push_back(item);
        for (QQuickItem* child : item->childItems())
            collect(child, name, out);
    }
    // An item counts as shown only if it and all its ancestors are visible and not fully
    // transparent. An item in the middle of a fade, say at opacity 0.1, still counts, so checks
    // for absence need settle() first.
    static bool isShown(const QQuickItem* item) {
        for (; item; item = item->parentItem()) {
            if (!item->isVisible() || item->opacity() == 0)
                return false;
        }
        return true;
    }
    bool shown(const char* name) const {
        QQuickItem* item = find(name);
        return item && isShown(item);
    }
    QString text(const char* name) const {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    // Sends a real mouse click to the item's centre, converted to window coordinates. A disabled
    // item is clicked as well. The assertions end only this function, not the calling test, which
    // carries on with a failure recorded.
    void click(const char* name) {
        QQuickItem* item = find(name);
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(isShown(item)) << name;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }
    // Lets the fades finish and the scene render.
    // Waits until every fade and transition of a change has ended: the picture is still, apart
    // from the decorations that move for as long as they are shown (the pulsing symbols and the
    // sparkles), which are blanked.
    void settle() {
        ASSERT_TRUE(waitUntilStill([this] { return pictureWithoutLoopingDecorations(); }))
            << "the introduction never came to rest";
    }
    QImage pictureWithoutLoopingDecorations() const {
        QImage image = window->grabWindow();
        QPainter painter(&image);
        // Walks the whole visual tree with a stack instead of recursion. Hidden decorations are
        // blanked too, which does no harm to the comparison of successive pictures.
        std::vector<QQuickItem*> items{window->contentItem()};
        while (!items.empty()) {
            QQuickItem* item = items.back();
            items.pop_back();
            // QML types get a generated suffix in their class name, so only the beginning is
            // compared.
            const QString type = QString::fromLatin1(item->metaObject()->className());
            if (type.startsWith(QLatin1String("OnboardingPulseSymbol")) ||
                type.startsWith(QLatin1String("OnboardingSparkles"))) {
                // Anything else drawn inside this rectangle is covered as well, so movement there
                // does not count as unrest.
                painter.fillRect(item->mapRectToScene(item->boundingRect()), Qt::black);
                continue;
            }
            for (QQuickItem* child : item->childItems())
                items.push_back(child);
        }
        return image;
    }
    QImage grab(const QString& name) {
        settle();
        // Grabs afresh, so the returned and saved picture contains the decorations that settle()
        // blanks for its comparison.
        QImage image = window->grabWindow();
        const QString dir = QStringLiteral(PULCRO_SCREENSHOT_DIR);
        QDir().mkpath(dir);
        image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        return image;
    }

    // Members go in reverse order, the window before the engine that made it. The rig is the base
    // class and goes last, so the view model outlives the QML bound to it.
    QQmlEngine qml;
    std::unique_ptr<QQuickWindow> window;
};

// The colour comes back opaque, because QColor drops the alpha of a plain QRgb value.
QColor pixel(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

// Equal after rounding to 8 bits per channel, as the window draws.
::testing::AssertionResult sameColor(const QColor& actual, const QColor& expected) {
    // The expected colour is reduced to 8 bits first; then each channel may differ by one. An
    // expected 18 accepts 17 to 19. Alpha is not compared.
    const QColor e = QColor::fromRgb(expected.rgba());
    if (std::abs(actual.red() - e.red()) <= 1 && std::abs(actual.green() - e.green()) <= 1 &&
        std::abs(actual.blue() - e.blue()) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual.name().toStdString() << " is not " << e.name().toStdString();
}

TEST(OnboardingView, welcomePageShowsTheImageTextsAndFrame) {
    OnboardingWindow w(true);
    ASSERT_TRUE(w.window);
    EXPECT_EQ(w.step(), 0);
    EXPECT_EQ(w.text("welcomeTitle"), "Bienvenido a Pulcro");
    EXPECT_FALSE(w.shown("backButton"));
    EXPECT_EQ(w.text("forwardButton"), "Siguiente");
    QQuickItem* image = w.find("welcomeImage");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->property("source").toString().endsWith("icon-dark.svg"));
    EXPECT_EQ(image->property("status").toInt(), 1); // Image.Ready
    const QImage shot = w.grab("0-welcome-dark");
    // The background fills the window, corners included.
    EXPECT_TRUE(sameColor(pixel(shot, 2, 2), QColor::fromRgbF(0.07f, 0.07f, 0.08f)));
    // The window is 920 by 520, so its last pixel is (919, 519); this point lies two pixels
    // inside, as (2, 2) does at the opposite corner.
    EXPECT_TRUE(sameColor(pixel(shot, 917, 517), QColor::fromRgbF(0.07f, 0.07f, 0.08f)));
    // The light appearance swaps the image while the page is shown.
    w.window->property("theme").value<QObject*>()->setProperty("isDarkAppearance", false);
    // Read from the same item as before, without waiting: the binding must replace the source in
    // place as soon as the theme changes.
    EXPECT_TRUE(image->property("source").toString().endsWith("icon-light.svg"));
    w.grab("0-welcome-light");
}

TEST(OnboardingView, featurePageShowsFourRowsAndTheBackButton) {
    OnboardingWindow w(true);
    ASSERT_TRUE(w.window);
    w.click("forwardButton");
    EXPECT_EQ(w.step(), 1);
    // Lets the welcome page fade out before the rows are counted and the back button is looked
    // for.
    w.settle();
    EXPECT_EQ(w.text("featuresTitle"), "¿Cómo funciona?");
    EXPECT_EQ(w.countShown("featureRow"), 4);
    EXPECT_TRUE(w.shown("backButton"));
    w.grab("1-features");
    w.click("backButton");
    EXPECT_EQ(w.step(), 0);
}

TEST(OnboardingView, permissionPageTurnsToItsGrantedFormWhenThePollSeesTheAccess) {
    OnboardingWindow w(false);
    ASSERT_TRUE(w.window);
    // The prominent button serves steps 0 and 1. On step 2 without access the plain one takes
    // over, under its own objectName.
    w.click("forwardButton");
    w.click("forwardButton");
    EXPECT_EQ(w.step(), 2);
    w.settle();
    EXPECT_TRUE(w.shown("openSettingsButton"));
    EXPECT_TRUE(w.shown("permissionInstruction"));
    EXPECT_FALSE(w.shown("permissionGrantedLabel"));
    EXPECT_TRUE(w.shown("plainForwardButton"));
    EXPECT_EQ(w.text("plainForwardButton"), "Continuar sin permiso");
    w.grab("2-permission-missing");

    w.platform.clearCalls();
    w.click("openSettingsButton");
    EXPECT_EQ(w.callCount("open inputAccess"), 1);
    // The access is granted before time moves, so the poll finds it during the second that
    // follows. That second also reaches past the 0.6 s after which the prompt is due.
    w.platform.accessGranted = true;
    w.elapse(1.0);
    EXPECT_EQ(w.callCount("access prompt"), 1);
    w.settle();
    // The page changes its form in place: nothing was clicked since the settings were opened, and
    // the step is still 2.
    EXPECT_TRUE(w.shown("permissionGrantedLabel"));
    EXPECT_FALSE(w.shown("openSettingsButton"));
    EXPECT_EQ(w.text("forwardButton"), "Continuar");
    w.grab("2-permission-granted");
}

TEST(OnboardingView, detectionPageRunsTheTestWithTheLock) {
    OnboardingWindow w(true);
    ASSERT_TRUE(w.window);
    // Access is granted here, so the permission page also offers "forwardButton" and three equal
    // clicks lead from step 0 to 3.
    for (int i = 0; i < 3; ++i)
        w.click("forwardButton");
    EXPECT_EQ(w.step(), 3);
    w.settle();
    EXPECT_TRUE(w.shown("lockForTestButton"));
    EXPECT_FALSE(w.shown("permissionHint"));
    EXPECT_EQ(w.text("forwardButton"), "Omitir");
    w.grab("3-detection-start");

    w.click("lockForTestButton");
    EXPECT_TRUE(w.engine->isLocked());
    w.settle();
    EXPECT_TRUE(w.shown("keyRow"));
    // One tile for each key of the top row; the status text below counts against the same 14.
    EXPECT_EQ(w.find("keyTiles")->property("count").toInt(), 14);
    EXPECT_EQ(w.text("detectionStatusText"), "Intenta presionar cada tecla de la fila superior…");
    EXPECT_EQ(w.text("forwardButton"), "Confirmar");
    w.grab("3-detection-locked");

    w.press(KEY_ESC);
    w.press(KEY_F1);
    // Two different keys were pressed, so 14 - 2 = 12 remain as hardware-only.
    EXPECT_EQ(w.text("detectionStatusText"), "2 de 14 detectadas · 12 son hardware puro.");
    const QImage shot = w.grab("3-detection-two");
    // The first tile (esc) is green, the third (F2) grey.
    QQuickItem* row = w.find("keyRow");
    const QPointF esc = row->mapToScene(QPointF(18, 4));
    // Tiles repeat every 40 units. The third has index 2, so its point is at x = 2 * 40 + 18 = 98;
    // F1, at index 1, lies between the two.
    const QPointF f2 = row->mapToScene(QPointF(2 * 40 + 18, 4));
    // The points sit near the top of their tiles. The colours are what ends up on screen after
    // blending with the background.
    EXPECT_TRUE(
        sameColor(pixel(shot, int(esc.x()), int(esc.y())), QColor::fromRgbF(0.08f, 0.28f, 0.14f)));
    EXPECT_TRUE(
        sameColor(pixel(shot, int(f2.x()), int(f2.y())), QColor::fromRgbF(0.18f, 0.18f, 0.18f)));

    w.click("forwardButton"); // "Confirmar"
    EXPECT_EQ(w.step(), 4);
    // Confirming leaves the page, and with it goes the test's lock; otherwise the user would reach
    // the last page with a dead keyboard.
    EXPECT_FALSE(w.engine->isLocked());
}

TEST(OnboardingView, withoutPermissionTheTestIsDisabledAndTheDonePageLeadsBack) {
    OnboardingWindow w(false);
    ASSERT_TRUE(w.window);
    w.click("forwardButton");
    w.click("forwardButton");
    w.click("plainForwardButton"); // "Continuar sin permiso"
    EXPECT_EQ(w.step(), 3);
    w.settle();
    EXPECT_TRUE(w.shown("permissionHint"));
    EXPECT_FALSE(w.find("lockForTestButton")->isEnabled());
    w.grab("3-detection-no-permission");
    // The item is shown but disabled, so the click is delivered and must have no effect on the
    // engine.
    w.click("lockForTestButton");
    EXPECT_FALSE(w.engine->isLocked());

    w.click("forwardButton"); // "Omitir"
    EXPECT_EQ(w.step(), 4);
    w.settle();
    EXPECT_TRUE(w.shown("grantNowButton"));
    EXPECT_EQ(w.text("doneMessage"), "Podrás explorar la app, pero el bloqueo no funcionará hasta "
                                     "que Pulcro tenga acceso al teclado.");
    EXPECT_EQ(w.text("forwardButton"), "Empezar a limpiar");
    w.grab("4-done-no-permission");
    // Returns to step 2, where the access can be granted after all.
    w.click("grantNowButton");
    EXPECT_EQ(w.step(), 2);
}

TEST(OnboardingView, donePageFinishesAndCloseEndsTheIntroduction) {
    struct Row {
        const char* name;
        int step;
        const char* button;
    };
    // The finish row walks to the last page, where the forward button ends the introduction; the
    // close row ends it early, on the feature page.
    for (const Row r : {Row{"finish", 4, "forwardButton"}, Row{"close", 1, "closeButton"}}) {
        SCOPED_TRACE(r.name);
        OnboardingWindow w(true);
        ASSERT_TRUE(w.window);
        while (w.step() < r.step)
            w.click("forwardButton");
        w.settle();
        if (r.step == 4) {
            EXPECT_FALSE(w.shown("grantNowButton"));
            w.grab("4-done");
        }
        w.click(r.button);
        // Checked straight after the click: the view reports the end and the flag is stored
        // without waiting for the fade.
        EXPECT_TRUE(w.view()->property("onboardingComplete").toBool());
        EXPECT_EQ(w.storedComplete(), std::optional<bool>(true));
    }
}

TEST(OnboardingView, showingItAgainStartsANewIntroduction) {
    OnboardingWindow w(true);
    ASSERT_TRUE(w.window);
    // Moves off the welcome page first, so the step 0 expected at the end proves a restart and not
    // an introduction that never moved.
    w.click("forwardButton");
    w.click("closeButton");
    ASSERT_TRUE(w.view()->property("onboardingComplete").toBool());
    // "Ver introducción": the shell, the flag's owner, sets it back through the binding.
    w.view()->setProperty("onboardingComplete", false);
    // Clearing the view's property must reach the model as well: it goes back to the first page
    // and no longer counts as complete.
    EXPECT_EQ(w.step(), 0);
    EXPECT_FALSE(w.model()->property("isComplete").toBool());
}

} // namespace
} // namespace pulcro::testing
