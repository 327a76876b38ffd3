/*
 * Tests how key legends are derived from XKB keymaps and which source supplies them. The first
 * tests compile keymaps with libxkbcommon, turn them into KeyLegends and compare single keys or a
 * whole drawn keyboard. The later ones follow the legends through their sources: locale1 on a
 * private bus, whose layout names are compiled into a keymap, and the fallback source, which puts
 * one source before another. Sources answer asynchronously over D-Bus, so those tests run the main
 * loop until the answer or the change signal has arrived.
 */
#include "platform/linux/xkb/XkbLegends.h"
#include "MainLoopWait.h"
#include "PrivateBus.h"
#include "model/ANSIKeyboardLayout.h"
#include "platform/linux/xkb/FallbackLegendSource.h"
#include "platform/linux/xkb/Locale1LegendSource.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pulcro {
namespace {

using testing::waitUntil;

// Ties the XKB context to a scope, so it is released on each way out of a test, including a failed
// assertion that returns early.
struct Context {
    Context() : context(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}
    ~Context() { xkb_context_unref(context); }
    xkb_context* context;
};

// The legends of a layout from the system's XKB data, as an X server with those settings
// would compile its keymap.
KeyLegends legendsOf(const char* layout, const char* variant = "", xkb_layout_index_t group = 0) {
    Context c;
    xkb_rule_names names{"evdev", "pc105", layout, variant, nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(c.context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    EXPECT_NE(keymap, nullptr) << layout;
    KeyLegends legends = XkbLegends::of(keymap, group);
    // The keymap is gone before the caller looks at the legends, so KeyLegends has to hold its own
    // copy of the texts and no pointers into the keymap.
    xkb_keymap_unref(keymap);
    return legends;
}

// Turns a legend into text so that a failed comparison prints something readable. A null pointer,
// meaning no legend for the key, becomes "(none)"; a letter shows its primary text alone; other
// kinds show both texts, so an empty secondary leaves "+ / ".
std::string describe(const KeyDisplay* d) {
    if (!d)
        return "(none)";
    if (d->kind == KeyDisplay::Kind::letter)
        return "letter " + d->primary;
    return d->primary + " / " + d->secondary;
}

using D = KeyDisplay;

// One key of one layout. The key is an evdev code, which names a position on the keyboard and not
// the character printed there: KEY_Y on the German layout is expected to give Z.
struct Case {
    const char* layout;
    const char* variant;
    KeyCode key;
    KeyDisplay want; // kind empty: the keymap gives that key no character legend
};

TEST(XkbLegends, lettersDigitsPunctuationAndDeadKeysOfSevenLayouts) {
    // A key counts as a letter when its two levels are the lower and upper case of one character,
    // as with ñ and Ñ on the Spanish KEY_SEMICOLON. The German KEY_MINUS has ß but gives ? with
    // shift, so it is expected as text with a secondary. Dead keys are expected as the visible
    // accent they stand for.
    const Case cases[] = {
        {"us", "", KEY_A, D::letter("A")},
        {"us", "", KEY_2, D::textWithSecondary("2", "@")},
        {"us", "", KEY_SEMICOLON, D::textWithSecondary(";", ":")},
        {"us", "intl", KEY_APOSTROPHE, D::textWithSecondary("\u00b4", "\u00a8")}, // dead ´ ¨
        {"gb", "", KEY_Q, D::letter("Q")},
        {"gb", "", KEY_3, D::textWithSecondary("3", "\u00a3")},
        {"gb", "", KEY_BACKSLASH, D::textWithSecondary("#", "~")},
        {"gb", "intl", KEY_6, D::textWithSecondary("6", "^")}, // dead circumflex with shift
        {"es", "", KEY_SEMICOLON, D::letter("\u00d1")},
        {"es", "", KEY_1, D::textWithSecondary("1", "!")},
        {"es", "", KEY_MINUS, D::textWithSecondary("'", "?")},
        {"es", "", KEY_LEFTBRACE, D::textWithSecondary("`", "^")}, // dead grave, circumflex
        {"de", "", KEY_Y, D::letter("Z")},
        {"de", "", KEY_3, D::textWithSecondary("3", "\u00a7")},
        {"de", "", KEY_MINUS, D::textWithSecondary("\u00df", "?")},
        {"de", "", KEY_GRAVE, D::textWithSecondary("^", "\u00b0")}, // dead circumflex
        {"de", "", KEY_EQUAL, D::textWithSecondary("\u00b4", "`")}, // dead acute, grave
        {"fr", "", KEY_Q, D::letter("A")},
        {"fr", "", KEY_1, D::textWithSecondary("&", "1")},
        {"fr", "", KEY_M, D::textWithSecondary(",", "?")},
        {"fr", "", KEY_LEFTBRACE, D::textWithSecondary("^", "\u00a8")}, // dead ^ ¨
        {"jp", "", KEY_A, D::letter("A")},
        {"jp", "", KEY_2, D::textWithSecondary("2", "\"")},
        {"jp", "", KEY_EQUAL, D::textWithSecondary("^", "~")},
        {"jp", "", KEY_RO, D::textWithSecondary("\\", "_")},
        {"jp", "OADG109A", KEY_YEN, D::textWithSecondary("\u00a5", "|")},
        {"ru", "", KEY_Q, D::letter("\u0419")},
        {"ru", "", KEY_3, D::textWithSecondary("3", "\u2116")},
        {"ru", "", KEY_SLASH, D::textWithSecondary(".", ",")},
        {"ru", "", KEY_GRAVE, D::letter("\u0401")},
        // Keys that give no character keep the drawing's own legends.
        {"de", "", KEY_ENTER, D::none()},
        {"de", "", KEY_LEFTSHIFT, D::none()},
        {"fr", "", KEY_SPACE, D::none()},
        {"ru", "", KEY_F1, D::none()},
        {"us", "", KEY_UP, D::none()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + "(" + c.variant + ") key " + std::to_string(c.key));
        const KeyLegends legends = legendsOf(c.layout, c.variant);
        const KeyDisplay* got = legends.find(c.key);
        // For a key without a character, find must return null and not an empty display: null is
        // what lets the drawing keep its own legend.
        if (c.want.kind == KeyDisplay::Kind::empty)
            EXPECT_EQ(got, nullptr) << describe(got);
        else
            EXPECT_EQ(describe(got), describe(&c.want));
    }
}

TEST(XkbLegends, theUsLayoutDrawsTheAnsiKeyboardExactlyAsItsOwnLegends) {
    const std::vector<KeyboardRow>& ansi = ANSIKeyboardLayout().rows();
    // The result has the same rows and keys as its input, so both can be walked with the same
    // indexes. Keys for which the keymap has no character, such as Enter, must come through with
    // the display they already had.
    const std::vector<KeyboardRow> drawn = legendsOf("us").appliedTo(ansi);
    for (std::size_t r = 0; r < ansi.size(); ++r) {
        for (std::size_t i = 0; i < ansi[r].size(); ++i) {
            const KeySpec& want = ansi[r][i].key;
            EXPECT_EQ(describe(&drawn[r][i].key.display), describe(&want.display))
                << "key " << want.keyCode;
        }
    }
}

TEST(XkbLegends, eachGroupOfAKeymapHasItsOwnLegends) {
    // Groups count from 0 in the order of the layout list, so in "us,ru" group 0 gives Q and group
    // 1 gives Й for the same key. The legends are temporaries; describe makes its string within
    // the same expression, while they still exist.
    EXPECT_EQ(describe(legendsOf("us,ru", "", 0).find(KEY_Q)), "letter Q");
    EXPECT_EQ(describe(legendsOf("us,ru", "", 1).find(KEY_Q)), "letter \u0419");
    // A group the keymap does not have: its first.
    EXPECT_EQ(describe(legendsOf("us,ru", "", 7).find(KEY_Q)), "letter Q");
    // A missing keymap is accepted and gives no legends, so callers need no check of their own.
    EXPECT_TRUE(XkbLegends::of(nullptr, 0).empty());
}

TEST(XkbLegends, aKeyOfOneLevelShowsItsCharacterOnce) {
    // As a virtual keyboard's keymap (wtype's) gives them: one keysym per key.
    const char* text = R"(xkb_keymap {
        xkb_keycodes { minimum = 8; maximum = 255; <K1> = 9; <K2> = 10; };
        xkb_types { include "complete" };
        xkb_compat { include "complete" };
        xkb_symbols { key <K1> { [ x ] }; key <K2> { [ plus ] }; };
    };)";
    Context c;
    xkb_keymap* keymap = xkb_keymap_new_from_string(c.context, text, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    ASSERT_NE(keymap, nullptr);
    const KeyLegends legends = XkbLegends::of(keymap, 0);
    xkb_keymap_unref(keymap);
    // XKB keycodes are evdev codes plus 8: <K1> is 9 and is found as key 1, <K2> is 10 and is
    // found as key 2. The keysym x still shows as a capital X, though the keymap has no shifted
    // level for it.
    EXPECT_EQ(describe(legends.find(1)), "letter X");
    // With a single level there is nothing to show for shift, so the secondary text stays empty
    // and the plus sign is not repeated.
    EXPECT_EQ(describe(legends.find(2)), "+ / ");
    EXPECT_EQ(legends.size(), 2u);
}

// org.freedesktop.locale1 with the two properties the legends are read from.
class StandInLocale1 : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.locale1")
    Q_PROPERTY(QString X11Layout READ x11Layout)
    Q_PROPERTY(QString X11Variant READ x11Variant)
public:
    QString x11Layout() const { return layout; }
    QString x11Variant() const { return variant; }
    QString layout;
    QString variant;
};

TEST(Locale1LegendSource, compilesTheFirstLayoutAndFollowsItsChanges) {
    testing::PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection service = bus.connect(QStringLiteral("locale1-legends"));
    StandInLocale1 locale1;
    // Layouts and variants are parallel lists split at commas: de goes with nodeadkeys, and us
    // with the empty entry after the comma. The legends must come from the first pair.
    locale1.layout = QStringLiteral("de,us");
    locale1.variant = QStringLiteral("nodeadkeys,");
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/locale1"), &locale1,
                                       QDBusConnection::ExportAllProperties));
    // Claimed after the object is registered, so whoever finds the name can already read the
    // properties.
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.locale1")));

    Locale1LegendSource source(bus.address());
    QSignalSpy changed(&source, &KeyboardLegendSource::changed);
    ASSERT_TRUE(waitUntil([&] { return source.answered(); }));
    EXPECT_EQ(describe(source.legends().find(KEY_Y)), "letter Z");
    // Without dead keys the key left of "1" gives a plain circumflex.
    EXPECT_EQ(describe(source.legends().find(KEY_GRAVE)), "^ / \u00b0");
    // The first answer is announced like a later change, exactly once, although two properties
    // were read. The wait for a count of 2 below builds on this.
    EXPECT_EQ(changed.count(), 1);

    locale1.layout = QStringLiteral("fr");
    locale1.variant.clear();
    // QtDBus does not announce changes of exported properties by itself, so the test sends the
    // standard signal: the interface, the changed values and the list of invalidated names. The
    // properties are updated before it, so a source that reads them again also gets the new
    // values.
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/locale1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.freedesktop.locale1")
           << QVariantMap{{QStringLiteral("X11Layout"), locale1.layout}} << QStringList{};
    ASSERT_TRUE(service.send(signal));
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 2; }));
    EXPECT_EQ(describe(source.legends().find(KEY_Q)), "letter A");

    service.unregisterService(QStringLiteral("org.freedesktop.locale1"));
    service.unregisterObject(QStringLiteral("/org/freedesktop/locale1"));
}

TEST(Locale1LegendSource, noBusOrAnUnknownLayoutGivesNoLegends) {
    // Without a bus the source must still report that it has answered, with no legends; otherwise
    // whoever waits for the answer would wait for good.
    Locale1LegendSource source(QStringLiteral("unix:path=/nonexistent/bus"));
    ASSERT_TRUE(waitUntil([&] { return source.answered(); }));
    EXPECT_TRUE(source.legends().empty());
    Context c;
    EXPECT_TRUE(
        Locale1LegendSource::compile(c.context, QStringLiteral("no-such-layout"), {}).empty());
    // An empty layout name must give nothing, and must not fall back to the default layout
    // libxkbcommon would choose for a missing name.
    EXPECT_TRUE(Locale1LegendSource::compile(c.context, {}, {}).empty());
}

TEST(FallbackLegendSource, theCompositorsKeymapOnceItArrivesElseLocale1s) {
    KeyLegends seat, system;
    seat.set(KEY_Q, KeyDisplay::letter("A"));
    system.set(KEY_Q, KeyDisplay::letter("Q"));
    auto preferred = std::make_unique<FixedKeyboardLegendSource>();
    auto fallback = std::make_unique<FixedKeyboardLegendSource>();
    // The fallback source takes ownership of both, so these plain pointers are the test's way to
    // keep driving them. They are used while source is alive.
    FixedKeyboardLegendSource* p = preferred.get();
    FixedKeyboardLegendSource* f = fallback.get();
    FallbackLegendSource source(std::move(preferred), std::move(fallback));
    QSignalSpy changed(&source, &KeyboardLegendSource::changed);
    EXPECT_TRUE(source.legends().empty());

    f->setLegends(system);
    EXPECT_EQ(source.legends(), system);
    p->setLegends(seat);
    EXPECT_EQ(source.legends(), seat);
    f->setLegends({}); // the fallback's changes no longer show
    EXPECT_EQ(source.legends(), seat);
    // One signal for the fallback's first legends and one for the switch to the preferred source.
    // Clearing the fallback afterwards changes nothing visible and must not be announced.
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
} // namespace pulcro

#include "XkbLegendsTest.moc"
