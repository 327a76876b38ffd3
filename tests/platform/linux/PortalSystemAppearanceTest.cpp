/*
 * Checks where the colour scheme comes from: a desktop portal when one gives a preference, the
 * application palette otherwise. The fixture starts a private bus, exports a fake Settings object
 * from a second thread and lets the appearance object reach it over another connection. Values
 * arrive there in two ways, by the read at construction and by SettingChanged signals sent on the
 * portal's connection. The PaletteRule tests need no bus and work on palettes directly.
 */
#include "platform/linux/desktop/PortalSystemAppearance.h"
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

namespace pulcro {
namespace {

// The Settings interface of a desktop portal holding one colour-scheme value.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint value = 1;
    int reads = 0;

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        ++reads;
        // Any other namespace or key gets an empty string in the same double wrapping, so the
        // shape of the reply stays the same and only its content is no number.
        if (nameSpace != QLatin1String("org.freedesktop.appearance") ||
            key != QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
        // As the portal does: a variant wrapped in a variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(value)));
    }
};

// Broadcasts the signal without touching FakePortal::value, so a Read made afterwards still
// returns the old number.
void emitSettingChanged(QDBusConnection& bus, const QString& key, uint value) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
    signal << QStringLiteral("org.freedesktop.appearance") << key
           << QVariant::fromValue(QDBusVariant(value));
    bus.send(signal);
}

class PortalAppearance : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves the test body out but TearDown() still runs, with the thread never
        // started.
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon is not available";
        portalBus = bus.connect(QStringLiteral("portal"));
        ASSERT_TRUE(portalBus.isConnected());
    }
    void TearDown() override {
        // After publish() the portal belongs to the worker thread, so its deletion is posted there
        // before the loop is told to quit. Without publish() it still belongs to this thread and
        // is deleted directly.
        if (portalThread.isRunning()) {
            portal->deleteLater();
            portalThread.quit();
            portalThread.wait();
        } else {
            delete portal;
        }
    }
    // The portal answers from a thread of its own, as a separate process would: the code under
    // test calls it synchronously from the main thread.
    void publish() {
        // An object can only be pushed away from the thread it lives in, so this is done here,
        // while the test thread still owns it.
        portal->moveToThread(&portalThread);
        portalThread.start();
        ASSERT_TRUE(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                             portal, QDBusConnection::ExportAllSlots));
        // The name is claimed last: whoever sees it on the bus can already call the object.
        ASSERT_TRUE(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    testing::PrivateBus bus;
    // QDBusConnection has no default constructor; this unconnected one is replaced in SetUp().
    QDBusConnection portalBus{QString()};
    FakePortal* portal = new FakePortal;
    QThread portalThread;
};

TEST_F(PortalAppearance, readsTheRunningPortalAtOnceAndFollowsItsSignal) {
    portal->value = 1;
    publish();
    PortalSystemAppearance appearance(bus.connect(QStringLiteral("app")));
    // Checked without running the event loop in between: the value must be known once the
    // constructor returns.
    EXPECT_EQ(appearance.portalValue(), 1u);
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::dark);
    EXPECT_GT(appearance.primaryLabelColor().lightnessF(), 0.5);

    QSignalSpy changed(&appearance, &SystemAppearance::changed);
    emitSettingChanged(portalBus, QStringLiteral("color-scheme"), 2);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::light);
    EXPECT_LT(appearance.primaryLabelColor().lightnessF(), 0.5);

    // Other keys of the namespace are not the colour scheme.
    emitSettingChanged(portalBus, QStringLiteral("accent-color"), 1);
    emitSettingChanged(portalBus, QStringLiteral("color-scheme"), 1);
    ASSERT_TRUE(changed.wait(5000));
    // The spy keeps what it recorded during the first wait: one change to light and one back to
    // dark make 2.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::dark);
}

TEST_F(PortalAppearance, withoutAPortalThePaletteDecides) {
    // The bus runs, but publish() was not called, so nobody owns the portal's name.
    PortalSystemAppearance appearance(bus.connect(QStringLiteral("app")));
    QCoreApplication::processEvents();
    EXPECT_EQ(appearance.portalValue(), std::nullopt);
    EXPECT_EQ(appearance.colorScheme(),
              PortalSystemAppearance::schemeFromPalette(QGuiApplication::palette()));
}

TEST_F(PortalAppearance, noPreferenceFallsBackToThePalette) {
    portal->value = 0;
    publish();
    PortalSystemAppearance appearance(bus.connect(QStringLiteral("app")));
    // Zero is an answer and is kept as such, unlike the empty optional of a missing portal; only
    // the scheme falls back to the palette.
    EXPECT_EQ(appearance.portalValue(), 0u);
    EXPECT_EQ(appearance.colorScheme(),
              PortalSystemAppearance::schemeFromPalette(QGuiApplication::palette()));
}

TEST(PaletteRule, darkWhenTheWindowIsDarkerThanItsText) {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    EXPECT_EQ(PortalSystemAppearance::schemeFromPalette(dark), ColorScheme::dark);
    QPalette light;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    light.setColor(QPalette::WindowText, QColor(10, 10, 10));
    EXPECT_EQ(PortalSystemAppearance::schemeFromPalette(light), ColorScheme::light);
    // A number without a scheme gives no value rather than a default one.
    EXPECT_EQ(PortalSystemAppearance::schemeFromPortalValue(7), std::nullopt);
}

TEST(PaletteRule, followsApplicationPaletteChangesWithoutAPortal) {
    // No connection of this name was opened, so the object gets an unconnected one and the palette
    // is its only source.
    PortalSystemAppearance appearance(QDBusConnection(QStringLiteral("no-bus")));
    const QPalette before = QGuiApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(20, 20, 20));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    QPalette light;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    light.setColor(QPalette::WindowText, QColor(10, 10, 10));
    // Starting from light makes the later dark palette a real change, whatever the desktop's own
    // palette was.
    QGuiApplication::setPalette(light);
    QCoreApplication::processEvents();
    QSignalSpy changed(&appearance, &SystemAppearance::changed);
    QGuiApplication::setPalette(dark);
    QCoreApplication::processEvents();
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(appearance.colorScheme(), ColorScheme::dark);
    // The palette belongs to the whole process; left dark, it would leak into tests that run
    // later.
    QGuiApplication::setPalette(before);
}

} // namespace
} // namespace pulcro

#include "PortalSystemAppearanceTest.moc"
