// What a screen reader sees: Pulcro's accessibility tree read over AT-SPI, on a private session
// bus with its own accessibility bus (at-spi-bus-launcher) and a private X server. The tree is
// read by this same program started again as a client (`--read-tree`), so the program under
// test keeps answering while it is read.
#include "../platform/linux/PrivateBus.h"
#include "MainLoopWait.h"
#include "XvfbServer.h"
#include "app/PulcroApp.h"
#include "app/TrayItem.h"
#include "model/SettingsKeys.h"
#include "platform/testing/SimulatedPlatform.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

// Pulls in the statically linked QML plugin. Without this reference the linker could drop it, and
// the QML engine would not find its types.
Q_IMPORT_QML_PLUGIN(PulcroPlugin)

namespace {

// While this holds any text, each test skips with it. It starts non-empty, main clears it once the
// X server and the session bus are there, and sets it again if the accessibility bus does not
// answer.
std::string gSkipReason = "the X server and the buses were not started";
// Filled by main from the launcher's GetAddress reply and handed to each client on its command
// line.
QString gA11yAddress;
QString gProgram;

// Applications on AT-SPI expose the root of their tree at this same path, so only the bus name
// tells one from another.
constexpr auto kRoot = "/org/a11y/atspi/accessible/root";
constexpr auto kAccessible = "org.a11y.atspi.Accessible";
// AT-SPI state bits (AtspiStateType).
constexpr int kChecked = 4;
// Both bit numbers are below 32, so the first 32-bit word of a state set is enough to test them.
constexpr int kShowing = 25;

// --- the client ---------------------------------------------------------------------------

QDBusMessage call(QDBusConnection& bus, const QString& service, const QString& path,
                  const QString& iface, const QString& method, const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(service, path, iface, method);
    m.setArguments(args);
    // Blocks for at most 2000 ms. A failure or timeout comes back as an error message, which is
    // why callers check the type before they use the arguments.
    return bus.call(m, QDBus::Block, 2000);
}

// Gives an empty string when the call fails, so a failed read and an empty property look the same
// to the caller.
QString textProperty(QDBusConnection& bus, const QString& service, const QString& path,
                     const char* name) {
    const QDBusMessage r = call(bus, service, path, "org.freedesktop.DBus.Properties", "Get",
                                {QString::fromLatin1(kAccessible), QString::fromLatin1(name)});
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
        return {};
    // Get wraps its result in a D-Bus variant, so it is unwrapped twice: first to the
    // QDBusVariant, then to the value inside it.
    return r.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

// One line per node: depth, role name, name, description and the states that matter here.
void readTree(QDBusConnection& bus, const QString& service, const QString& path, int depth,
              QStringList& out) {
    // Bounds the recursion should the nodes ever lead back to each other. The root is depth 0, so
    // depths 0 to 40 are written and anything deeper is dropped.
    if (depth > 40)
        return;
    const QDBusMessage role = call(bus, service, path, kAccessible, "GetRoleName");
    const QDBusMessage state = call(bus, service, path, kAccessible, "GetState");
    // Stays 0 when GetState fails, and the node is then written with an empty states field.
    quint32 bits = 0;
    if (state.type() == QDBusMessage::ReplyMessage && !state.arguments().isEmpty()) {
        const QDBusArgument a = state.arguments().constFirst().value<QDBusArgument>();
        a.beginArray();
        // The state set arrives as an array of 32-bit words. Only the first is taken, as both
        // tested bits lie in it.
        if (!a.atEnd())
            a >> bits;
        a.endArray();
    }
    // "showing" goes in before "checked", so the line of a ticked box ends in "checked". The panel
    // test relies on that order.
    QString states;
    if (bits & (1u << kShowing))
        states += QStringLiteral("showing ");
    if (bits & (1u << kChecked))
        states += QStringLiteral("checked ");
    // A button at depth 2 becomes four spaces and then "push button|Siguiente||showing", the empty
    // third field being its description. The five strings go to one arg() call, which replaces the
    // markers in a single pass, so a "%1" inside a name is left as it is.
    out << QStringLiteral("%1%2|%3|%4|%5")
               .arg(QString(depth * 2, QLatin1Char(' ')), role.arguments().value(0).toString(),
                    textProperty(bus, service, path, "Name"),
                    textProperty(bus, service, path, "Description"), states.trimmed());
    const QDBusMessage children = call(bus, service, path, kAccessible, "GetChildren");
    if (children.type() != QDBusMessage::ReplyMessage || children.arguments().isEmpty())
        return;
    const QDBusArgument a = children.arguments().constFirst().value<QDBusArgument>();
    // Each child is a pair of bus name and object path. The reply is read to its end before the
    // recursion, and each child is asked under the bus name it came with.
    QList<QPair<QString, QString>> nodes;
    a.beginArray();
    while (!a.atEnd()) {
        QString s;
        QDBusObjectPath p;
        a.beginStructure();
        a >> s >> p;
        a.endStructure();
        nodes.append({s, p.path()});
    }
    a.endArray();
    // Children follow their parent's line, one step deeper, so the output is in depth-first order
    // with the application root first.
    for (const auto& [s, p] : nodes)
        readTree(bus, s, p, depth + 1, out);
}

// Exit codes: 0 when the tree was written, 2 without a bus connection, 3 when no application has
// the name. The fixture's readTree expects 0.
int runClient(const QString& address) {
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("a11y"));
    if (!bus.isConnected())
        return 2;
    // The application whose root is named Pulcro.
    for (const QString& name : bus.interface()->registeredServiceNames().value()) {
        // Every connection has a unique name starting with ":". Looking only at those avoids
        // asking the same program again under a well-known name.
        if (!name.startsWith(QLatin1Char(':')))
            continue;
        if (textProperty(bus, name, kRoot, "Name") != QLatin1String("Pulcro"))
            continue;
        QStringList out;
        readTree(bus, name, kRoot, 0, out);
        // No newline after the last line, so the reader's split gives no empty entry at the end.
        std::fputs(out.join(QLatin1Char('\n')).toUtf8().constData(), stdout);
        return 0;
    }
    return 3;
}

// --- the tests ----------------------------------------------------------------------------

using pulcro::testing::waitUntil;

class AtSpiTree : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no test starts the application
        // without its servers.
        if (!gSkipReason.empty())
            GTEST_SKIP() << gSkipReason;
        ASSERT_TRUE(dir.isValid());
    }
    // Ends the application while its settings directory still exists. After a skip the pointer is
    // null and this does nothing.
    void TearDown() override { app.reset(); }

    void start(bool introductionDone) {
        auto sim = std::make_unique<pulcro::SimulatedPlatform>();
        platform = sim.get();
        auto store = std::make_unique<pulcro::SettingsStore>(dir.filePath("settings.json"));
        // Written before the store is handed over, so the application finds the value when it is
        // built: false brings up the introduction, true the main window.
        store->writeBool(pulcro::settings::onboardingComplete, introductionDone);
        app = std::make_unique<pulcro::PulcroApp>(
            std::move(sim), std::move(store), std::make_unique<pulcro::FixedSystemAppearance>());
        ASSERT_TRUE(app->showWindows());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->mainWindow()));
    }

    // The tree as a client reads it, once the picture has settled: read until two readings in a
    // row agree, so every fade that changes what is showing has ended.
    QStringList tree() {
        // This first reading is only something to compare with, so at least two clients run. If
        // the readings never agree in time, the expectation fails and the latest one is returned.
        QStringList last = readTree();
        QStringList now;
        EXPECT_TRUE(waitUntil(
            [&] {
                now = readTree();
                const bool still = now == last;
                last = now;
                return still;
            },
            60000));
        return now;
    }
    QStringList readTree() {
        QProcess client;
        client.start(gProgram, {QStringLiteral("--read-tree"), gA11yAddress});
        // This process answers the client's calls from its own event loop. A plain waitForFinished
        // would block that loop, and the client's calls would run into their 2000 ms timeouts.
        EXPECT_TRUE(waitUntil([&] { return client.state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
        const QStringList lines =
            QString::fromUtf8(client.readAllStandardOutput()).split(QLatin1Char('\n'));
        // The same key is overwritten by each reading, so the test report keeps the last one.
        RecordProperty("tree", lines.join(QLatin1Char('\n')).toStdString());
        // With this variable set, each reading is appended to the named file and closed by a
        // "----" line. A file that cannot be opened is passed over without failing the test.
        if (const QByteArray dump = qgetenv("PULCRO_ATSPI_DUMP"); !dump.isEmpty()) {
            QFile f(QString::fromLocal8Bit(dump));
            if (f.open(QIODevice::Append))
                f.write((lines.join(QLatin1Char('\n')) + "\n----\n").toUtf8());
        }
        return lines;
    }
    // The nodes of that role (its AT-SPI name) and name.
    static QStringList nodes(const QStringList& tree, const QString& role, const QString& name) {
        QStringList out;
        for (const QString& line : tree) {
            // Split keeps empty parts, so a node without description or states still has four
            // fields. A text that itself contains "|" gives more, and that line is never matched.
            const QStringList f = line.trimmed().split(QLatin1Char('|'));
            if (f.size() == 4 && f[0] == role && f[1] == name)
                out << line.trimmed();
        }
        return out;
    }
    // Every control has a name.
    static void expectNamedControls(const QStringList& tree) {
        for (const QString& line : tree) {
            const QStringList f = line.trimmed().split(QLatin1Char('|'));
            if (f.size() != 4)
                continue;
            // Roles are matched by their AT-SPI names; "contains" takes in "push button" and other
            // kinds of button.
            if (f[0].contains("button") || f[0] == "check box" || f[0] == "slider" ||
                f[0] == "combo box" || f[0] == "radio button") {
                // EXPECT rather than ASSERT, so one run lists every nameless control.
                EXPECT_FALSE(f[1].isEmpty()) << line.toStdString();
            }
        }
    }
    // Only what is on screen is in the tree: every node below the application is showing (a
    // hidden or covered item is left out, not listed as not showing).
    static void expectOnlyWhatIsShown(const QStringList& tree) {
        // The first line is the application itself, which is not held to the showing state.
        for (const QString& line : tree.mid(1)) {
            const QStringList f = line.trimmed().split(QLatin1Char('|'));
            if (f.size() == 4) {
                EXPECT_TRUE(f[3].split(QLatin1Char(' ')).contains(QStringLiteral("showing")))
                    << "a hidden node: " << line.toStdString();
            }
        }
    }
    // Searches the raw line, so bars in the text pin it to field edges: "|Teclado|" needs a whole
    // field, and "|Teclado|0 de " a name followed by a description that starts with "0 de ". Case
    // counts.
    static bool mentions(const QStringList& tree, const QString& text) {
        for (const QString& line : tree) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

    // Googletest builds a new fixture for each test, so settings written by one test do not reach
    // the next.
    QTemporaryDir dir;
    pulcro::SimulatedPlatform* platform = nullptr;
    std::unique_ptr<pulcro::PulcroApp> app;
};

TEST_F(AtSpiTree, theIntroductionPageIsReadAndTheCoveredWindowIsNot) {
    start(false);
    const QStringList t = tree();
    // Compares the whole line: no description, and showing as the only state.
    EXPECT_TRUE(nodes(t, "push button", "Siguiente").contains("push button|Siguiente||showing"));
    EXPECT_TRUE(nodes(t, "push button", "Omitir introducción")
                    .contains("push button|Omitir introducción||showing"));
    EXPECT_TRUE(mentions(t, "|Bienvenido a Pulcro|")) << "the page's title";
    EXPECT_TRUE(mentions(t, "sin interrupciones")) << "the page's text";
    // The covered main view is not in the tree at all, nor are the other pages.
    EXPECT_TRUE(nodes(t, "push button", "Bloquear teclado").isEmpty());
    EXPECT_TRUE(nodes(t, "push button", "Opciones").isEmpty());
    EXPECT_FALSE(mentions(t, "|Teclado|"));
    EXPECT_FALSE(mentions(t, "|¿Cómo funciona?|"));
    // The first page has no way back.
    EXPECT_TRUE(nodes(t, "push button", "Volver").isEmpty());
    expectNamedControls(t);
    expectOnlyWhatIsShown(t);
}

TEST_F(AtSpiTree, theMainWindowNamesItsControlsAndSaysTheProgress) {
    start(true);
    const QStringList t = tree();
    EXPECT_FALSE(nodes(t, "frame", "Pulcro").isEmpty()) << "the window's name";
    EXPECT_FALSE(nodes(t, "push button", "Bloquear teclado").isEmpty());
    EXPECT_TRUE(mentions(t, "|Opciones|"));
    EXPECT_TRUE(mentions(t, "|Teclado|0 de ")) << "the keyboard picture says the progress";
    EXPECT_TRUE(mentions(t, "|Bloquea el teclado y empieza a limpiar|")) << "the footer";
    // Unlocked with the permission: no capsule, no locked hint, no warning.
    EXPECT_FALSE(mentions(t, "progress bar|"));
    EXPECT_FALSE(mentions(t, "Desbloquear"));
    // The stem matches both "requerido" and "requerida".
    EXPECT_FALSE(mentions(t, "requerid"));
    expectNamedControls(t);
    expectOnlyWhatIsShown(t);
}

TEST_F(AtSpiTree, thePanelNamesItsRowsAndTheirStates) {
    start(true);
    pulcro::TrayItem& item = *app->trayItem();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The rectangle starts at the middle of the top edge of the available area, so it is on the
    // screen whatever its size.
    item.showPanel(QRect(area.center().x(), area.top(), 22, 22), QPoint());
    ASSERT_NE(item.panel(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(item.panel()));
    const QStringList t = tree();
    EXPECT_FALSE(nodes(t, "push button", "Bloquear teclado").isEmpty());
    EXPECT_FALSE(nodes(t, "push button", "Salir de Pulcro").isEmpty());
    const QStringList trackpad = nodes(t, "check box", "Bloquear trackpad");
    // Must stop the test here, since constFirst below needs a non-empty list.
    ASSERT_FALSE(trackpad.isEmpty());
    // Compared with the blocker's own value, not a fixed one: on gives "showing checked" at the
    // end, off just "showing".
    EXPECT_EQ(trackpad.constFirst().endsWith("checked"), app->blocker().blockTrackpad());
    EXPECT_FALSE(nodes(t, "check box", "Sonido de teclas").isEmpty());
    EXPECT_TRUE(mentions(t, "|Teclado activo|")) << "the header's title";
    expectNamedControls(t);
    expectOnlyWhatIsShown(t);
    // The closed "Apariencia" section's pickers and the sound's controls while it is off are
    // not read; once the sound is on they are.
    ASSERT_FALSE(app->blocker().keySoundEnabled());
    EXPECT_TRUE(nodes(t, "combo box", "Color del chasis").isEmpty());
    EXPECT_TRUE(nodes(t, "slider", "Volumen").isEmpty());
    EXPECT_TRUE(nodes(t, "combo box", "Tipo de sonido").isEmpty());
    // Set on the model, not by a click. The panel has to follow by itself, and tree() waits until
    // it has settled.
    app->blocker().setKeySoundEnabled(true);
    const QStringList withSound = tree();
    EXPECT_FALSE(nodes(withSound, "slider", "Volumen").isEmpty());
    EXPECT_FALSE(nodes(withSound, "combo box", "Tipo de sonido").isEmpty());
    EXPECT_TRUE(nodes(withSound, "combo box", "Color del chasis").isEmpty());
    expectOnlyWhatIsShown(withSound);
}

TEST_F(AtSpiTree, theAboutWindowNamesItsLinksAndButton) {
    start(true);
    app->trayItem()->showAbout();
    ASSERT_NE(app->trayItem()->aboutWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app->trayItem()->aboutWindow()));
    const QStringList t = tree();
    EXPECT_TRUE(mentions(t, "|Acerca de Pulcro|")) << "the window's name";
    EXPECT_FALSE(nodes(t, "heading", "Pulcro").isEmpty());
    EXPECT_FALSE(nodes(t, "link", "Página del proyecto").isEmpty());
    EXPECT_FALSE(nodes(t, "link", "Nota de privacidad").isEmpty());
    EXPECT_FALSE(nodes(t, "push button", "Cerrar").isEmpty());
    EXPECT_TRUE(mentions(t, "licencia MIT")) << "the licence line";
    // This program has no version: its line is hidden, and not read either.
    EXPECT_FALSE(mentions(t, "|Versión")) << "a hidden line is read";
    expectNamedControls(t);
    expectOnlyWhatIsShown(t);
}

} // namespace

int main(int argc, char** argv) {
    // Checked before anything else, so a client neither starts servers nor runs tests. It needs
    // D-Bus but no display, hence the plain QCoreApplication.
    if (argc == 3 && QByteArray(argv[1]) == "--read-tree") {
        QCoreApplication app(argc, argv);
        return runClient(QString::fromLocal8Bit(argv[2]));
    }
    using pulcro::testing::PrivateBus;
    using pulcro::testing::XvfbServer;
    ::testing::InitGoogleTest(&argc, argv);
    // Declared outside the application's block, so the launcher, the bus and the X server,
    // destroyed in that order, all outlive the QApplication.
    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<QProcess> launcher;
    const QString launcherPath = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
    // Listing the tests starts nothing. The flag is only known after InitGoogleTest has parsed the
    // arguments.
    if (!::testing::GTEST_FLAG(list_tests)) {
        std::string whyNot;
        server = XvfbServer::start(whyNot);
        if (!server)
            gSkipReason = "needs a private X server: " + whyNot;
        else if (!QFile::exists(launcherPath))
            gSkipReason = "needs at-spi-bus-launcher (package at-spi2-core)";
        else {
            bus = std::make_unique<PrivateBus>();
            if (bus->address().isEmpty())
                gSkipReason = "needs dbus-daemon (package dbus-daemon)";
            else
                gSkipReason.clear();
        }
    }
    // The environment must be complete before QApplication is built, because Qt picks its platform
    // plugin there, and the launcher and the clients inherit it. When the tests will skip, the
    // offscreen plugin lets QApplication start without a display, unless the caller has chosen
    // another.
    if (gSkipReason.empty()) {
        ::setenv("DISPLAY", server->display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("XDG_SESSION_TYPE", "x11", 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus->address().toUtf8().constData(), 1);
        ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
        ::setenv("QT_QUICK_BACKEND", "software", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("XDG_CURRENT_DESKTOP");
        ::unsetenv("AT_SPI_BUS_ADDRESS");
    } else if (!std::getenv("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    int rc = 0;
    {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Pulcro"));
        // Needs the application object, so it cannot be set earlier.
        gProgram = QCoreApplication::applicationFilePath();
        if (gSkipReason.empty()) {
            // The accessibility bus of this session, as a desktop starts it.
            launcher = std::make_unique<QProcess>();
            launcher->start(launcherPath, {QStringLiteral("--launch-immediately")});
            QDBusConnection session = QDBusConnection::sessionBus();
            // The launcher takes a moment to appear on the session bus. Error replies and empty
            // addresses are simply tried again until the time is up.
            const bool up = waitUntil(
                [&] {
                    QDBusMessage m = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                                    "org.a11y.Bus", "GetAddress");
                    const QDBusMessage r = session.call(m, QDBus::Block, 1000);
                    if (r.type() != QDBusMessage::ReplyMessage)
                        return false;
                    gA11yAddress = r.arguments().value(0).toString();
                    return !gA11yAddress.isEmpty();
                },
                20000);
            if (!up)
                gSkipReason = "at-spi-bus-launcher did not start an accessibility bus";
        }
        rc = RUN_ALL_TESTS();
        // Null when setup had already failed. Otherwise it is asked to quit and given up to 3000
        // ms, before the session bus goes away.
        if (launcher) {
            launcher->terminate();
            launcher->waitForFinished(3000);
        }
    }
    return rc;
}
