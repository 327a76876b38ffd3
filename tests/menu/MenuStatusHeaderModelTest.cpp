/*
 * Checks what the menu's status header model reports while an engine on the simulated platform is
 * cleaned and locked. A test prepares the platform, calls make(), hands the engine to the header
 * with setBlocker() and then changes the engine, so the header's answers must come from the
 * engine's current state. Two tables drive the texts and the counts. The single tests cover the
 * state colour, the upper limit of the count, a keyboard with no required keys and a header
 * without an engine.
 */
#include "MenuFixture.h"

#include "ui/menu/MenuStatusHeaderModel.h"

namespace pulcro::testing {
namespace {

class MenuStatusHeaderModelTest : public MenuFixture {
protected:
    // Part of the test object, so it still exists when TearDown() destroys the engine and the
    // theme it was given.
    MenuStatusHeaderModel header;
};

// Key codes of A, S, D, F: letters, always required.
const KeyCodeSet kFourLetters{KEY_A, KEY_S, KEY_D, KEY_F};

struct HeaderTextsCase {
    const char* name;
    bool locked;
    KeyCodeSet cleaned;
    const char* title;
    const char* symbol;
    const char* subtitle; // empty: the count form is shown
    bool showsProgress;
};
// Each case by its name, in failures and in the CTest names.
void PrintTo(const HeaderTextsCase& c, std::ostream* os) {
    *os << c.name;
}
// Lock and progress vary independently. Cleaned keys replace the subtitle by the count only while
// unlocked; under a lock the Esc hint stays and the bar is shown as well.
const HeaderTextsCase kHeaderTextsCases[] = {
    {"unlocked, nothing cleaned",
     false,
     {},
     "Teclado activo",
     "keyboard",
     "Listo para limpiar",
     false},
    {"unlocked after cleaning", false, kFourLetters, "Teclado activo", "keyboard", "", true},
    {"locked, nothing cleaned",
     true,
     {},
     "Teclado bloqueado",
     "keyboard.badge.xmark",
     "Esc × 3 para desbloquear",
     false},
    {"locked with keys cleaned", true, kFourLetters, "Teclado bloqueado", "keyboard.badge.xmark",
     "Esc × 3 para desbloquear", true},
};

class HeaderTexts : public MenuStatusHeaderModelTest,
                    public ::testing::WithParamInterface<HeaderTextsCase> {};

TEST_P(HeaderTexts, textsFollowLockStateAndProgress) {
    const HeaderTextsCase& c = GetParam();
    SCOPED_TRACE(c.name);
    make();
    header.setBlocker(engine.get());
    // Set before the lock, so the last case also shows that locking keeps the progress.
    engine->setCleanedKeys(c.cleaned);
    if (c.locked)
        lock();
    EXPECT_EQ(header.isLocked(), c.locked);
    EXPECT_EQ(header.title(), QString::fromUtf8(c.title));
    EXPECT_EQ(header.symbol(), QString::fromUtf8(c.symbol));
    EXPECT_EQ(header.subtitle(), QString::fromUtf8(c.subtitle));
    EXPECT_EQ(header.showsCount(), *c.subtitle == '\0');
    EXPECT_EQ(header.showsProgress(), c.showsProgress);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderTexts, ::testing::ValuesIn(kHeaderTextsCases));

struct HeaderCountsCase {
    const char* name;
    KeyCodeSet undeliverable; // keys the platform never delivers: not required
    KeyCodeSet cleaned;
    // The expected numerator; the total is read from the engine.
    int k;
};
void PrintTo(const HeaderCountsCase& c, std::ostream* os) {
    *os << c.name;
}
const HeaderCountsCase kHeaderCountsCases[] = {
    {"four letters", {}, kFourLetters, 4},
    {"one of them not required", KeyCodeSet{KEY_F}, kFourLetters, 3},
    {"a cleaned code outside the layout", {}, KeyCodeSet{KEY_A, KEY_S, 200}, 2},
};

class HeaderCounts : public MenuStatusHeaderModelTest,
                     public ::testing::WithParamInterface<HeaderCountsCase> {};

TEST_P(HeaderCounts, countsOnlyRequiredKeys) {
    const HeaderCountsCase& c = GetParam();
    SCOPED_TRACE(c.name);
    // Must precede make(), which builds the engine on this platform.
    platform.undeliverable = c.undeliverable;
    make();
    header.setBlocker(engine.get());
    engine->setCleanedKeys(c.cleaned);
    const int n = engine->requiredKeyCount();
    // Keeps the total above the largest k in the table, so no case passes merely because the bar
    // is full.
    ASSERT_GT(n, 4);
    EXPECT_EQ(header.countLabel(), QStringLiteral("Limpieza"));
    EXPECT_EQ(header.countText(), QStringLiteral("%1/%2").arg(c.k).arg(n));
    EXPECT_EQ(header.subtitleLine(), QStringLiteral("Limpieza %1/%2").arg(c.k).arg(n));
    EXPECT_DOUBLE_EQ(header.progress(), double(c.k) / n);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderCounts, ::testing::ValuesIn(kHeaderCountsCases));

TEST_F(MenuStatusHeaderModelTest, stateColourIsTheThemesGreenOrRedByTheLock) {
    make();
    header.setBlocker(engine.get());
    EXPECT_FALSE(header.stateColor().isValid()); // no theme yet
    header.setTheme(theme.get());
    EXPECT_EQ(header.stateColor(), theme->green());
    lock();
    // Nothing is called on the header after the lock: the colour has to follow the engine by
    // itself.
    EXPECT_EQ(header.stateColor(), theme->red());
}

TEST_F(MenuStatusHeaderModelTest, countNeverExceedsTheTotal) {
    make();
    header.setBlocker(engine.get());
    KeyCodeSet every = engine->layout().allKeyCodes();
    engine->setCleanedKeys(every); // the top row included, hardware-only until detected
    const int n = engine->requiredKeyCount();
    // Without at least one cleaned key that is not required, the limit would not be put to the
    // test.
    ASSERT_LT(n, static_cast<int>(every.size()));
    // One arg() fills both places, so a total of 60 would read "60/60".
    EXPECT_EQ(header.countText(), QStringLiteral("%1/%1").arg(n));
    EXPECT_DOUBLE_EQ(header.progress(), 1.0);
}

TEST_F(MenuStatusHeaderModelTest, barIsZeroWhenNothingIsRequired) {
    platform.undeliverable = ANSIKeyboardLayout().allKeyCodes();
    make();
    header.setBlocker(engine.get());
    engine->setCleanedKeys(kFourLetters);
    ASSERT_EQ(engine->requiredKeyCount(), 0);
    EXPECT_TRUE(header.showsProgress());
    // Four cleaned keys over a total of 0 must give an empty bar, not the infinity of a plain
    // division.
    EXPECT_DOUBLE_EQ(header.progress(), 0.0);
    EXPECT_EQ(header.countText(), QStringLiteral("0/0"));
}

// make() is not called, so the header has neither engine nor theme.
TEST_F(MenuStatusHeaderModelTest, withoutEngineShowsTheIdleForm) {
    EXPECT_EQ(header.title(), QStringLiteral("Teclado activo"));
    EXPECT_EQ(header.subtitle(), QStringLiteral("Listo para limpiar"));
    EXPECT_FALSE(header.showsProgress());
}

} // namespace
} // namespace pulcro::testing
