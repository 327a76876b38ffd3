/*
 * Tests the model behind the panel by turning its rows into lines of text and comparing them with
 * the expected lines. The fixture supplies the simulated platform, the settings, the theme, the
 * engine that locks, and the panel built on them by make(). A test stores settings and prepares
 * the platform first, calls make(), then acts on the panel or the engine. The remaining tests
 * cover the pickers, the stored state of the sections, the refresh of the permission and the
 * change signal.
 */
#include "MenuFixture.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace pulcro::testing {
namespace {

using ::testing::ElementsAreArray;

using Lines = std::vector<std::string>;

// Lines have the form "kind title [state]", and "--" stands for a divider. The expected texts are
// the Spanish sources, as no translation is installed here.
const std::string kHeaderActive = "header Teclado activo [Listo para limpiar]";
const std::string kHeaderLocked = "header Teclado bloqueado [Esc × 3 para desbloquear]";

class MenuBarPanelModelTest : public MenuFixture {};

// What is set up for one state of the panel, and the complete rows it has to show, in order.
struct PanelRowsCase {
    const char* name;
    bool locked;
    bool permission;
    bool sound;
    std::optional<bool> optionsOpen; // none: never stored
    std::optional<bool> appearanceOpen;
    Lines rows;
};
// Each case by its name, in failures and in the CTest names.
void PrintTo(const PanelRowsCase& c, std::ostream* os) {
    *os << c.name;
}
// With nothing stored the options section is open and the appearance section closed. The sound
// type and volume rows need both an open options section and the sound switched on. A missing
// permission adds a group of its own after the lock row, and a lock removes both sections whatever
// their stored state.
const PanelRowsCase kPanelRowsCases[] = {
    {"first run",
     false,
     true,
     false,
     std::nullopt,
     std::nullopt,
     {kHeaderActive, "--", "lock Bloquear teclado", "--", "section OPCIONES [open]",
      "toggle Bloquear trackpad [on]", "toggle Sonido de teclas [off]", "--",
      "section APARIENCIA [closed]", "--", "action Evaluar Pulcro", "--", "quit Salir de Pulcro"}},
    {"without permission",
     false,
     false,
     false,
     std::nullopt,
     std::nullopt,
     {kHeaderActive, "--", "lock Bloquear teclado", "--", "action Acceso al teclado requerido",
      "--", "section OPCIONES [open]", "toggle Bloquear trackpad [on]",
      "toggle Sonido de teclas [off]", "--", "section APARIENCIA [closed]", "--",
      "action Evaluar Pulcro", "--", "quit Salir de Pulcro"}},
    {"sound on",
     false,
     true,
     true,
     std::nullopt,
     std::nullopt,
     {kHeaderActive, "--", "lock Bloquear teclado", "--", "section OPCIONES [open]",
      "toggle Bloquear trackpad [on]", "toggle Sonido de teclas [on]",
      "control Tipo de sonido [Click de teclado]", "control Volumen [0.35]", "--",
      "section APARIENCIA [closed]", "--", "action Evaluar Pulcro", "--", "quit Salir de Pulcro"}},
    {"options closed, appearance open",
     false,
     true,
     true,
     false,
     true,
     {kHeaderActive, "--", "lock Bloquear teclado", "--", "section OPCIONES [closed]", "--",
      "section APARIENCIA [open]", "control Color del chasis [Automático]",
      "control Teclas [Automático]", "--", "action Evaluar Pulcro", "--", "quit Salir de Pulcro"}},
    {"both open, no permission, sound on",
     false,
     false,
     true,
     true,
     true,
     {kHeaderActive, "--", "lock Bloquear teclado", "--", "action Acceso al teclado requerido",
      "--", "section OPCIONES [open]", "toggle Bloquear trackpad [on]",
      "toggle Sonido de teclas [on]", "control Tipo de sonido [Click de teclado]",
      "control Volumen [0.35]", "--", "section APARIENCIA [open]",
      "control Color del chasis [Automático]", "control Teclas [Automático]", "--",
      "action Evaluar Pulcro", "--", "quit Salir de Pulcro"}},
    {"both closed",
     false,
     true,
     true,
     false,
     false,
     {kHeaderActive, "--", "lock Bloquear teclado", "--", "section OPCIONES [closed]", "--",
      "section APARIENCIA [closed]", "--", "action Evaluar Pulcro", "--", "quit Salir de Pulcro"}},
    {"locked",
     true,
     true,
     true,
     true,
     true,
     {kHeaderLocked, "--", "lock Desbloquear teclado", "--", "action Evaluar Pulcro", "--",
      "quit Salir de Pulcro"}},
    {"locked, permission withdrawn",
     true,
     false,
     false,
     std::nullopt,
     std::nullopt,
     {kHeaderLocked, "--", "lock Desbloquear teclado", "--", "action Acceso al teclado requerido",
      "--", "action Evaluar Pulcro", "--", "quit Salir de Pulcro"}},
};

// The fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PanelRows : public MenuBarPanelModelTest,
                  public ::testing::WithParamInterface<PanelRowsCase> {};

TEST_P(PanelRows, composesTheRowsForEachState) {
    const PanelRowsCase& c = GetParam();
    SCOPED_TRACE(c.name);
    // Written only when the case has a value: an absent key has to lead to the default, which is
    // not the same as a stored false.
    if (c.optionsOpen)
        settings->writeBool(settings::menuOptionsOpen, *c.optionsOpen);
    if (c.appearanceOpen)
        settings->writeBool(settings::menuAppearanceOpen, *c.appearanceOpen);
    make();
    // Granted at first in each case, because the engine refuses to lock without it. The permission
    // of the case follows after the lock, which is how "locked, permission withdrawn" comes about.
    setPermission(true);
    engine->setKeySoundEnabled(c.sound);
    if (c.locked)
        lock();
    setPermission(c.permission);
    // Compares the whole list, so an extra row, a doubled divider or a wrong order fails as well
    // as a missing row.
    EXPECT_THAT(describe(panel->rows()), ElementsAreArray(c.rows));
    // These flags follow single inputs and not the visible rows: in "both closed" and "locked" the
    // sound is on, so showsSoundRows() is true although no sound row is listed.
    EXPECT_EQ(panel->showsSections(), !c.locked);
    EXPECT_EQ(panel->showsPermissionWarning(), !c.permission);
    EXPECT_EQ(panel->showsSoundRows(), c.sound);
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelRows, ::testing::ValuesIn(kPanelRowsCases));

TEST_F(MenuBarPanelModelTest, lockRowTitleSymbolAndTintFollowTheLock) {
    make();
    EXPECT_EQ(panel->lockTitle(), QStringLiteral("Bloquear teclado"));
    EXPECT_EQ(panel->lockSymbol(), QStringLiteral("lock.fill"));
    EXPECT_EQ(panel->lockTint(), panel->accentColor());
    // Attached after make(), so that only signals sent from the lock onwards are counted.
    QSignalSpy changed(panel.get(), &MenuBarPanelModel::changed);
    lock();
    // At least one: a lock may change several observed values, and their number is not part of the
    // contract.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(panel->lockTitle(), QStringLiteral("Desbloquear teclado"));
    EXPECT_EQ(panel->lockSymbol(), QStringLiteral("lock.open.fill"));
    // Blocking is offered in the accent colour, and unblocking in red.
    EXPECT_EQ(panel->lockTint(), theme->red());
}

TEST_F(MenuBarPanelModelTest, updateRowExistsOnlyWithAStartedFramework) {
    make();
    setPermission(true);
    const Lines tail = {"--", "action Evaluar Pulcro", "--", "quit Salir de Pulcro"};
    // Looks at the end of the list only, so these checks do not depend on the sections above. `n`
    // must not exceed the number of rows, or the iterator would start before the list.
    auto lastRows = [&](std::size_t n) {
        Lines all = describe(panel->rows());
        return Lines(all.end() - static_cast<std::ptrdiff_t>(n), all.end());
    };
    EXPECT_THAT(lastRows(4), ElementsAreArray(tail));

    // The update row joins the group of the rating row, hence five rows in place of four. It
    // starts disabled and is enabled separately by setCanCheckForUpdates().
    panel->setHasUpdateController(true);
    EXPECT_THAT(lastRows(5), ElementsAreArray(Lines{"--", "action Evaluar Pulcro",
                                                    "action Buscar actualizaciones… (disabled)",
                                                    "--", "quit Salir de Pulcro"}));
    panel->setCanCheckForUpdates(true);
    EXPECT_THAT(lastRows(5), ElementsAreArray(Lines{"--", "action Evaluar Pulcro",
                                                    "action Buscar actualizaciones…", "--",
                                                    "quit Salir de Pulcro"}));
}

TEST_F(MenuBarPanelModelTest, withoutARatingPromptThereIsNoEvaluarRow) {
    // Set before make(), so the panel is built on a platform that has no rating prompt.
    platform.reviewAvailable = false;
    make();
    setPermission(true);
    EXPECT_FALSE(panel->showsReviewRow());
    const Lines all = describe(panel->rows());
    // No empty action group: one divider before the quit row.
    EXPECT_THAT(
        Lines(all.end() - 3, all.end()),
        ElementsAreArray(Lines{"section APARIENCIA [closed]", "--", "quit Salir de Pulcro"}));
    EXPECT_EQ(std::count(all.begin(), all.end(), "action Evaluar Pulcro"), 0);
    // With an update framework the group comes back, holding the update row alone.
    panel->setHasUpdateController(true);
    // The group and its divider return with the update row as their sole content, so they depend
    // on neither row in particular.
    const Lines withUpdates = describe(panel->rows());
    EXPECT_THAT(Lines(withUpdates.end() - 4, withUpdates.end()),
                ElementsAreArray(Lines{"--", "action Buscar actualizaciones… (disabled)", "--",
                                       "quit Salir de Pulcro"}));
}

// Goes through refusal and recovery for two causes. The long text appears when access is missing;
// when access is there but the input cannot be taken, the general one does.
TEST_F(MenuBarPanelModelTest, aRefusedLockIsExplainedInTheHeaderUntilALockStarts) {
    struct Row {
        const char* name;
        bool accessGranted;
        bool tapAvailable;
        const char* subtitle;
    };
    const Row rows[] = {
        {"no permission", false, true,
         "Pulcro no puede tomar el teclado: un administrador puede permitirlo con una regla de "
         "polkit o el grupo input (mira «Acceso al teclado…»)."},
        {"the input held by another program", true, false, "No se pudo iniciar el bloqueo."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both switches are set in each round, since the end of the round before left them true.
        platform.accessGranted = row.accessGranted;
        platform.tapAvailable = row.tapAvailable;
        make();
        // The header is a model of its own that shares nothing with the panel but the engine. The
        // lock is toggled on the panel, so what the header says must have come through the engine.
        MenuStatusHeaderModel header;
        header.setBlocker(engine.get());
        EXPECT_EQ(header.subtitle(), "Listo para limpiar");
        panel->toggleLock();
        EXPECT_FALSE(engine->isLocked());
        EXPECT_TRUE(header.showsRefusal());
        // A refusal takes the place of the count in the header; the two are not shown together.
        EXPECT_FALSE(header.showsCount());
        EXPECT_EQ(header.subtitle(), row.subtitle);
        // Granted, or the other program let go: the next lock starts and the refusal is gone.
        platform.accessGranted = true;
        platform.tapAvailable = true;
        // The same call as before, now with nothing in its way: a lock that starts clears the
        // explanation without any other step.
        panel->toggleLock();
        EXPECT_TRUE(engine->isLocked());
        EXPECT_FALSE(header.showsRefusal());
        EXPECT_EQ(header.subtitle(), "Esc × 3 para desbloquear");
        // The next round begins by expecting "Listo para limpiar", so the lock is released here.
        engine->unlock();
    }
}

TEST_F(MenuBarPanelModelTest, lockingHidesTheSectionsAndKeepsTheirOpenState) {
    // Both sections are put opposite to their defaults, here and with setOptionsOpen(false) below.
    // A panel that fell back to the defaults after the lock would be noticed.
    settings->writeBool(settings::menuAppearanceOpen, true);
    make();
    setPermission(true);
    panel->setOptionsOpen(false);
    const Lines unlocked = describe(panel->rows());
    lock();
    EXPECT_FALSE(panel->showsSections());
    engine->unlock();
    // The rows as a whole must be those from before the lock, not just the two open states.
    EXPECT_THAT(describe(panel->rows()), ElementsAreArray(unlocked));
    EXPECT_FALSE(panel->optionsOpen());
    EXPECT_TRUE(panel->appearanceOpen());
}

TEST_F(MenuBarPanelModelTest, sectionOpenStateIsPersistedAndFollowsTheStore) {
    make();
    EXPECT_TRUE(panel->optionsOpen());
    EXPECT_FALSE(panel->appearanceOpen());
    EXPECT_FALSE(settings->contains(settings::menuOptionsOpen)); // defaults are not written

    QSignalSpy spy(panel.get(), &MenuBarPanelModel::changed);
    panel->setOptionsOpen(false);
    panel->setAppearanceOpen(true);
    EXPECT_EQ(settings->readBool(settings::menuOptionsOpen), false);
    EXPECT_EQ(settings->readBool(settings::menuAppearanceOpen), true);
    // Exactly one signal for each of the two setters. A panel that announced its own change and
    // then the store's as well would give more.
    EXPECT_EQ(spy.count(), 2);

    // A second panel (a restart) opens the sections the way the user left them.
    MenuBarPanelModel again(*engine, *settings, *theme, platform.workspace());
    // Read from the shared settings: the second panel was given no state by the first.
    EXPECT_FALSE(again.optionsOpen());
    EXPECT_TRUE(again.appearanceOpen());

    // A stored value of another type counts as absent.
    settings->writeText(settings::menuOptionsOpen, QStringLiteral("yes"));
    // The false stored earlier has been overwritten, so the result is the default, true, and not
    // the last valid choice.
    EXPECT_TRUE(panel->optionsOpen());
}

// Stored values with the picker positions and labels expected for them. Index -1 and an empty
// label mean that no choice matches.
struct PanelPickersCase {
    const char* chassis;
    const char* style;
    int chassisIndex;
    int styleIndex;
    const char* chassisLabel;
    const char* styleLabel;
};
void PrintTo(const PanelPickersCase& c, std::ostream* os) {
    // An empty text would leave a gap in the case's printed name, so it is spelled out as "unset".
    const auto shown = [](const char* v) { return *v ? v : "unset"; };
    *os << "chassis " << shown(c.chassis) << ", style " << shown(c.style);
}
const PanelPickersCase kPanelPickersCases[] = {
    {"auto", "auto", 0, 0, "Automático", "Automático"},
    {"space_gray", "dark", 1, 1, "Space Gray", "Oscuras"},
    {"sky_blue", "light", 6, 2, "Sky Blue", "Blancas"},
    {"neon", "plaid", -1, -1, "", ""},
    {"", "", -1, -1, "", ""},
};

class PanelPickers : public MenuBarPanelModelTest,
                     public ::testing::WithParamInterface<PanelPickersCase> {};

TEST_P(PanelPickers, pickerSelectionsLeaveUnmatchedStoredValuesAlone) {
    const PanelPickersCase& c = GetParam();
    SCOPED_TRACE(c.chassis);
    // Written straight to the store, as the theme's and panel's own setters are not what is
    // tested. Values such as "neon" reach the model as an older or edited settings file could
    // bring them.
    settings->writeText(settings::chassisColor, QString::fromUtf8(c.chassis));
    settings->writeText(settings::keyboardStyle, QString::fromUtf8(c.style));
    // The two picker rows exist only in an open appearance section, which is closed by default.
    settings->writeBool(settings::menuAppearanceOpen, true);
    make();
    EXPECT_EQ(panel->chassisIndex(), c.chassisIndex);
    EXPECT_EQ(panel->keyboardStyleIndex(), c.styleIndex);
    const Lines rows = describe(panel->rows());
    const auto has = [&](const std::string& line) {
        return std::find(rows.begin(), rows.end(), line) != rows.end();
    };
    // The bracket is present only with a label: "space_gray" expects "control Color del chasis
    // [Space Gray]", "neon" expects "control Color del chasis" alone.
    const std::string chassisRow =
        std::string("control Color del chasis") +
        (*c.chassisLabel ? std::string(" [") + c.chassisLabel + "]" : std::string());
    const std::string styleRow =
        std::string("control Teclas") +
        (*c.styleLabel ? std::string(" [") + c.styleLabel + "]" : std::string());
    EXPECT_TRUE(has(chassisRow)) << chassisRow;
    EXPECT_TRUE(has(styleRow)) << styleRow;
    // Showing the panel never rewrites the stored choice.
    EXPECT_EQ(settings->readText(settings::chassisColor), QString::fromUtf8(c.chassis));
    // An unknown value has to survive being shown; replacing it with the first choice would lose
    // what was stored.
    EXPECT_EQ(settings->readText(settings::keyboardStyle), QString::fromUtf8(c.style));
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelPickers, ::testing::ValuesIn(kPanelPickersCases));

TEST_F(MenuBarPanelModelTest, soundPickerListsEveryClickInOrderAndFollowsTheEngine) {
    make();
    QStringList labels, raws;
    // Each choice is a map with the shown name and the raw value, gathered in parallel lists so
    // that one index addresses both.
    for (const QVariant& v : panel->soundChoices()) {
        labels << v.toMap().value("displayName").toString();
        raws << v.toMap().value("raw").toString();
    }
    EXPECT_EQ(labels, (QStringList{"Click de teclado", "Click metálico", "Teclado (original)",
                                   "Metálico (original)"}));
    EXPECT_EQ(panel->soundIndex(), 0);
    engine->setSelectedKeySound(KeySound::metalClickOriginal);
    // Positions count from 0, so 3 is the fourth choice, "Metálico (original)".
    EXPECT_EQ(panel->soundIndex(), 3);
    // Ties the position to the stored value too: labels in the right order could still stand
    // beside the wrong raw values.
    EXPECT_EQ(raws[3], QString::fromLatin1(rawValue(KeySound::metalClickOriginal)));
}

TEST_F(MenuBarPanelModelTest, lockRowLocksAndUnlocks) {
    make();
    setPermission(true);
    panel->toggleLock();
    EXPECT_TRUE(engine->isLocked());
    // Kept for comparison: the detail must differ after the unlock, whatever its wording.
    const QString detailWhileLocked = engine->statusDetail();
    panel->toggleLock();
    EXPECT_FALSE(engine->isLocked());
    EXPECT_NE(engine->statusDetail(), detailWhileLocked); // the unlock recorded its outcome

    // Without the permission the engine refuses and reports it itself; the panel does not check.
    setPermission(false);
    // Forgets the earlier calls, so that a request for access found below can only come from this
    // attempt.
    platform.clearCalls();
    panel->toggleLock();
    EXPECT_FALSE(engine->isLocked());
    bool asked = false;
    // rfind() with position 0 tests for a beginning, so an access call counts with or without a
    // prompt.
    for (const auto& call : platform.calls())
        asked = asked || call.rfind("access", 0) == 0;
    EXPECT_TRUE(asked);
}

TEST_F(MenuBarPanelModelTest, showingThePanelRefreshesThePermissionWithoutPrompt) {
    make();
    setPermission(false);
    // Changes the platform behind the engine's back, unlike setPermission(). The panel can learn
    // of it only by asking again.
    platform.accessGranted = true; // granted in the system settings meanwhile
    platform.clearCalls();
    panel->panelShown();
    EXPECT_TRUE(platform.calls().empty()); // runs once the panel is up, not inside the call
    // Runs the refresh that panelShown() left waiting in the event queue.
    QCoreApplication::processEvents();
    // The whole list is compared, so a second request or one that prompts the user would fail.
    EXPECT_EQ(platform.calls(), std::vector<std::string>{"access noprompt"});
    EXPECT_FALSE(panel->showsPermissionWarning());

    // A panel that goes away before the refresh ran does not refresh.
    platform.clearCalls();
    panel->panelShown();
    // Hidden before events are processed, which has to cancel the waiting refresh; the empty call
    // list after the events shows that it did.
    panel->panelHidden();
    QCoreApplication::processEvents();
    EXPECT_TRUE(platform.calls().empty());
}

TEST_F(MenuBarPanelModelTest, notifiesForEveryObservedValue) {
    make();
    setPermission(true);
    QSignalSpy spy(panel.get(), &MenuBarPanelModel::changed);
    // Clears the spy, makes one change and tells whether a signal came. Clearing each time keeps
    // the signals of one change from vouching for the next.
    const auto bumps = [&](auto&& change) {
        spy.clear();
        change();
        return spy.count() > 0;
    };
    // Each change must really alter a value, as a setter given the current one may stay silent.
    // The trackpad block starts on, the sound off, the volume at 0.35 and the appearance section
    // closed.
    EXPECT_TRUE(bumps([&] { engine->setBlockTrackpad(false); }));
    EXPECT_TRUE(bumps([&] { engine->setKeySoundEnabled(true); }));
    EXPECT_TRUE(bumps([&] { engine->setSelectedKeySound(KeySound::metalClick); }));
    EXPECT_TRUE(bumps([&] { engine->setKeySoundVolume(0.8); }));
    EXPECT_TRUE(bumps([&] { engine->setCleanedKeys(KeyCodeSet{KEY_A}); }));
    EXPECT_TRUE(bumps([&] { setPermission(false); }));
    EXPECT_TRUE(bumps([&] { theme->setChassisColorRaw(QStringLiteral("gold")); }));
    // Written to the store and not through the panel's setter, so the panel has to notice changes
    // made elsewhere.
    EXPECT_TRUE(bumps([&] { settings->writeBool(settings::menuAppearanceOpen, true); }));
    EXPECT_TRUE(bumps([&] { panel->setCanCheckForUpdates(true); }));
    // The counterpart: a key the panel does not show must not make it announce a change, or each
    // setting written would rebuild its rows for nothing.
    EXPECT_FALSE(bumps([&] { settings->writeBool("vt.somethingElse", true); }));
}

} // namespace
} // namespace pulcro::testing
