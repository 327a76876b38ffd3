/*
 * Drives a whole KeyboardBlocker over a simulated platform and checks how a lock begins, is
 * refused and ends, what it gives back, and how the user's options are kept. A typical test sets
 * fields of the platform, builds the engine with make() or makeLocked(), calls lock() or unlock(),
 * then reads the engine's getters and the platform's call log. The log runs on through a test, so
 * clearCalls() goes just before a step whose calls are compared exactly. Whatever the engine reads
 * at creation has to be set before make(). Some tables build a platform and engine of their own
 * for each row.
 */
#include "EngineFixture.h"
#include "engine/LockSession.h"

#include <QMetaProperty>

#include <set>

namespace pulcro::testing {
namespace {

using Calls = std::vector<std::string>;

// Adds nothing to the fixture; it gives these tests their own suite name.
class Lock : public EngineFixture {};

TEST_F(Lock, creationTakesDefaultsAndInstallsWatchers) {
    // Set before make(), because the engine asks for its permission while it is being created.
    platform.accessGranted = false;
    installSounds();
    auto& e = make();
    EXPECT_FALSE(e.isLocked());
    EXPECT_FALSE(e.hasPermission());
    EXPECT_EQ(e.statusDetail(), "Teclado activo.");
    EXPECT_TRUE(e.blockTrackpad());
    EXPECT_FALSE(e.trackpadTouched());
    EXPECT_FALSE(e.keySoundEnabled());
    EXPECT_EQ(e.selectedKeySound(), KeySound::keyboardClick);
    EXPECT_DOUBLE_EQ(e.keySoundVolume(), 0.35);
    EXPECT_EQ(e.requiredKeys().size(), 64u);
    EXPECT_EQ(e.hardwareOnlyKeys(), e.layout().topRowKeyCodes());
    EXPECT_EQ(EngineProbe(e).sessionWatchCount(), 4);
    EXPECT_EQ(EngineProbe(e).screenLockWatchCount(), 1);
    EXPECT_FALSE(EngineProbe(e).hasHardwareRestoreTimer());
    EXPECT_FALSE(EngineProbe(e).hasEventTap());
    // A start reads no clip: no player exists before a lock.
    EXPECT_EQ(platform.livePlayers("/snd/keyboard-click.mp3"), 0);
    EXPECT_EQ(platform.livePlayers("/snd/level-up.m4a"), 0);
    // The whole list is compared, so creation asks once and without a prompt. The prompting
    // request belongs to lock(), as lockRunsItsStepsInOrder shows.
    EXPECT_EQ(callsMatching({"access"}), Calls{"access noprompt"});
}

// The clips are loaded when a lock begins, with click sounds on or off (they may be switched on
// during it), before its first press, and kept for the next lock.
TEST_F(Lock, aLockLoadsThePoolAndTheCompletionThatTheStartLeftUnloaded) {
    for (const bool soundOn : {false, true}) {
        SCOPED_TRACE(soundOn ? "click sounds on" : "click sounds off");
        installSounds();
        // Written to the store before make(), since the engine takes its options from there when
        // it is created.
        settings->writeBool(settings::keySoundEnabled, soundOn);
        auto& e = make();
        EXPECT_FALSE(EngineProbe(e).keySoundPlayer().loaded());
        // In the second round this zero also shows that the players of the first round's engine
        // are gone.
        EXPECT_EQ(platform.livePlayers("/snd/level-up.m4a"), 0);

        e.lock();
        ASSERT_TRUE(e.isLocked());
        EXPECT_EQ(platform.livePlayers("/snd/keyboard-click.mp3"), 12);
        EXPECT_EQ(platform.livePlayers("/snd/level-up.m4a"), 1);
        // Kept to compare addresses after the second lock: the same pointer means the completion
        // clip was not loaded again. The null check below matters, as two null pointers would also
        // compare equal.
        const AudioPlayer* completion = EngineProbe(e).keySoundPlayer().completionPlayer();
        ASSERT_NE(completion, nullptr);

        e.unlock();
        e.lock();
        ASSERT_TRUE(e.isLocked());
        EXPECT_EQ(EngineProbe(e).keySoundPlayer().completionPlayer(), completion);
        // Still 12 and not 24: the second lock uses the pool the first one built.
        EXPECT_EQ(platform.livePlayers("/snd/keyboard-click.mp3"), 12);
        e.unlock();
    }
}

// One starting content of the settings file: store writes it, and the last three fields are what
// an engine created from that file must report.
struct StoredOptions {
    const char* name;
    std::function<void(SettingsStore&)> store;
    bool soundEnabled;
    KeySound sound;
    double volume;
};

TEST_F(Lock, persistedOptionsFallBackToDefaultsOnWrongTypeOrUnknownValue) {
    const StoredOptions rows[] = {
        {"nothing stored", [](SettingsStore&) {}, false, KeySound::keyboardClick, 0.35},
        {"all set",
         [](SettingsStore& s) {
             s.writeBool(settings::keySoundEnabled, true);
             s.writeText(settings::selectedKeySound, "metal_click_original");
             s.writeDouble(settings::keySoundVolume, 0.8);
         },
         true, KeySound::metalClickOriginal, 0.8},
        {"volume above one is kept",
         [](SettingsStore& s) { s.writeDouble(settings::keySoundVolume, 1.7); }, false,
         KeySound::keyboardClick, 1.7},
        {"wrong types",
         [](SettingsStore& s) {
             // Each option gets a value of another type that looks usable. Nothing is converted:
             // the text "true" does not switch the sound on, and the text "0.9" leaves the volume
             // at 0.35.
             s.writeText(settings::keySoundEnabled, "true");
             s.writeBool(settings::selectedKeySound, true);
             s.writeText(settings::keySoundVolume, "0.9");
         },
         false, KeySound::keyboardClick, 0.35},
        {"unknown sound",
         [](SettingsStore& s) { s.writeText(settings::selectedKeySound, "cow_bell"); }, false,
         KeySound::keyboardClick, 0.35},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared first so that it is destroyed last: the directory outlives both stores and the
        // engine that work with the file in it. A new one for each row keeps one row's options out
        // of the next.
        QTemporaryDir d;
        SettingsStore store(d.filePath("s.json"));
        row.store(store);
        // A second store on the same path makes the values pass through the file, so the row
        // checks what a later start would find and not what the first store still has in memory.
        SettingsStore reread(d.filePath("s.json"));
        SimulatedPlatform p;
        KeyboardBlocker e(p, reread);
        EXPECT_EQ(e.keySoundEnabled(), row.soundEnabled);
        EXPECT_EQ(e.selectedKeySound(), row.sound);
        EXPECT_DOUBLE_EQ(e.keySoundVolume(), row.volume);
    }
}

TEST_F(Lock, optionSettersPersistAndReconfigureTheSoundPlayer) {
    installSounds();
    auto& e = make();
    e.setKeySoundEnabled(true);
    e.setSelectedKeySound(KeySound::metalClick);
    // Above one on purpose, to tell two values apart: the setting keeps 1.7 as given, while the
    // player below reports 1.0.
    e.setKeySoundVolume(1.7);
    EXPECT_EQ(settings->readBool(settings::keySoundEnabled), true);
    EXPECT_EQ(settings->readText(settings::selectedKeySound), "metal_click");
    EXPECT_EQ(settings->readDouble(settings::keySoundVolume), 1.7); // not clamped here
    // The player takes the new choice at once even though it has no clip loaded yet; the counts
    // below show that choosing and loading are separate steps.
    EXPECT_EQ(EngineProbe(e).keySoundPlayer().currentSound(), KeySound::metalClick);
    EXPECT_FLOAT_EQ(EngineProbe(e).keySoundPlayer().volume(), 1.0f);
    // Chosen at rest: loaded by the lock, as chosen.
    EXPECT_EQ(platform.livePlayers("/snd/metal-click.mp3"), 0);
    e.lock();
    ASSERT_TRUE(e.isLocked());
    EXPECT_EQ(platform.livePlayers("/snd/metal-click.mp3"), 12);
    // Only the chosen sound is loaded; the default one, replaced before the lock, gets no players.
    EXPECT_EQ(platform.livePlayers("/snd/keyboard-click.mp3"), 0);
    // Once loaded, a new choice rebuilds the pool at once.
    e.setSelectedKeySound(KeySound::keyboardClick);
    EXPECT_EQ(platform.livePlayers("/snd/metal-click.mp3"), 0);
    EXPECT_EQ(platform.livePlayers("/snd/keyboard-click.mp3"), 12);
    // The rebuilt pool keeps the volume set earlier: 1.7 in the settings is still 1.0 in the
    // player.
    EXPECT_FLOAT_EQ(EngineProbe(e).keySoundPlayer().volume(), 1.0f);
}

// The sound output is held open exactly while a click can come: locked with click sounds on.
TEST_F(Lock, theSoundOutputIsHeldOnlyWhileLockedWithClickSoundsOn) {
    installSounds();
    auto& e = make();
    EXPECT_FALSE(platform.audioOutputHeld); // at rest
    e.setKeySoundEnabled(true);
    EXPECT_FALSE(platform.audioOutputHeld); // on, but unlocked
    e.lock();
    ASSERT_TRUE(e.isLocked());
    EXPECT_TRUE(platform.audioOutputHeld);
    e.setKeySoundEnabled(false);
    EXPECT_FALSE(platform.audioOutputHeld); // switched off during the lock
    e.setKeySoundEnabled(true);
    EXPECT_TRUE(platform.audioOutputHeld); // and on again
    e.unlock();
    EXPECT_FALSE(platform.audioOutputHeld);

    // A lock that fails to start holds nothing.
    platform.tapAvailable = false;
    // Click sounds are still switched on here, so it is the failed start alone that keeps the
    // output from being held.
    e.lock();
    EXPECT_FALSE(e.isLocked());
    EXPECT_FALSE(platform.audioOutputHeld);
}

TEST_F(Lock, equalAssignmentsAreSilentAndReinsertingACleanedKeyNotifies) {
    auto& e = make();
    int trackpad = 0, block = 0, cleaned = 0;
    QObject::connect(&e, &KeyboardBlocker::trackpadTouchedChanged, [&] { ++trackpad; });
    QObject::connect(&e, &KeyboardBlocker::blockTrackpadChanged, [&] { ++block; });
    QObject::connect(&e, &KeyboardBlocker::cleanedKeysChanged, [&] { ++cleaned; });
    // These three values equal what a new engine already has: trackpad untouched, trackpad
    // blocking on, no key cleaned. A change signal from any of them would make the sum below
    // differ from zero.
    e.setTrackpadTouched(false);
    e.setBlockTrackpad(true);
    e.setCleanedKeys({});
    EXPECT_EQ(trackpad + block + cleaned, 0);
    e.setBlockTrackpad(false);
    EXPECT_EQ(block, 1);

    e.lock();
    press(KEY_A);
    press(KEY_A);
    // The set of cleaned keys is the same after the second press, yet the signal comes again: two
    // presses of one key give two notifications. Emitting only when the set grows would give 1
    // here.
    EXPECT_EQ(cleaned, 2);
}

// What must come before what: the permission before anything is touched; the hardware state
// read (and the top row switched) before the input is taken, so nothing pressed meanwhile changes
// what is given back; the power keys held off before the tap exists; the tap attached before it
// filters.
TEST_F(Lock, lockRunsItsStepsInOrder) {
    auto& e = make();
    // Drops what creation logged, its own permission request among it, so that the positions below
    // count from the start of lock().
    platform.clearCalls();
    e.lock();
    const Calls calls = platform.calls();
    // Gives the position of the first matching call. For a call that is missing it gives
    // calls.size(), which could satisfy an "earlier than" check as its right side, so the absence
    // is reported as a failure of its own.
    const auto at = [&](const std::string& call) {
        const auto it = std::find(calls.begin(), calls.end(), call);
        EXPECT_NE(it, calls.end()) << call << " never happened";
        return it - calls.begin();
    };
    EXPECT_LE(at("access prompt"), 1); // first, or right after bringing Pulcro to the front
    for (const char* read :
         {"pointing.list", "fn.read", "caps.read", "brightness.read", "backlight.read"}) {
        EXPECT_LT(at("access prompt"), at(read)) << read;
        EXPECT_LT(at(read), at("tap.create keyboard+pointer")) << read;
    }
    // The old mode has to be read first: once 1 is written, a read could no longer tell what to
    // give back at unlock.
    EXPECT_LT(at("fn.read"), at("fn.write 1"));
    EXPECT_LT(at("fn.write 1"), at("tap.create keyboard+pointer"));
    EXPECT_LT(at("inhibit.take powerKeys"), at("tap.create keyboard+pointer"));
    EXPECT_LT(at("inhibit.take sleep"), at("tap.create keyboard+pointer"));
    EXPECT_LT(at("tap.create keyboard+pointer"), at("tap.attach"));
    EXPECT_LT(at("tap.attach"), at("tap.enable 1"));
    // Enabling the tap is the very last call, at index size minus one: when filtering begins,
    // every other step of the lock is already done.
    EXPECT_EQ(at("tap.enable 1"), static_cast<std::ptrdiff_t>(calls.size()) - 1);
    // Counts the starts, since at() would find the first one and say nothing of a second timer.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "timer.start 0.04"), 1);
    EXPECT_TRUE(e.isLocked());
    EXPECT_TRUE(EngineProbe(e).hasEventTap());
    EXPECT_TRUE(EngineProbe(e).isTapAttached());
    EXPECT_TRUE(EngineProbe(e).hasHardwareRestoreTimer());
    EXPECT_EQ(e.statusDetail(), "Teclado y trackpad bloqueados.");
}

TEST_F(Lock, keyboardOnlyLockSkipsTheDeviceCheckAndTapsTheKeyboardAlone) {
    // A mouse is listed so that hasExternalMouse() staying false means something: with the
    // trackpad left out of the lock, the list is not even asked for.
    platform.devices = {{false, "Mouse"}};
    auto& e = make();
    e.setBlockTrackpad(false);
    e.lock();
    EXPECT_EQ(platform.lastTapScope(), TapScope::keyboard);
    EXPECT_EQ(e.statusDetail(), "Teclado bloqueado.");
    EXPECT_FALSE(e.hasExternalMouse());
    EXPECT_TRUE(callsMatching({"pointing"}).empty());
    // Pointer events are outside the tap's scope: they reach the desktop and touch nothing.
    EXPECT_EQ(inject(InputEvent::motion()), FilterResult::pass);
    EXPECT_EQ(inject(InputEvent::pointerButton(PointerButton::right, true)), FilterResult::pass);
    EXPECT_FALSE(e.trackpadTouched());
}

TEST_F(Lock, lockWithoutPermissionChangesOnlyPermissionAndStatus) {
    platform.accessGranted = true;
    auto& e = make();
    // Withdrawn after creation, so the engine still believes it has the permission. lock() has to
    // find out, which turns hasPermission from true to false and gives exactly one notification.
    platform.accessGranted = false;
    platform.clearCalls();
    int notified = 0;
    QObject::connect(&e, &KeyboardBlocker::hasPermissionChanged, [&] { ++notified; });
    e.lock();
    // The complete log of the attempt: it stops at the refused prompt, before any hardware state
    // is read, any timer started or any inhibitor taken.
    EXPECT_EQ(platform.calls(), (Calls{"activate", "access prompt"}));
    EXPECT_FALSE(e.isLocked());
    EXPECT_FALSE(e.hasPermission());
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(e.statusDetail(), "Pulcro no puede tomar el teclado: un administrador puede "
                                "permitirlo con una regla de polkit o el grupo input (mira «Acceso "
                                "al teclado…»).");
    EXPECT_FALSE(EngineProbe(e).hasHardwareRestoreTimer());
}

TEST_F(Lock, failedTapStaysUnlockedAndGivesBackWhatItChanged) {
    platform.tapAvailable = false;
    auto& e = make();
    e.lock();
    EXPECT_FALSE(e.isLocked());
    EXPECT_FALSE(EngineProbe(e).hasEventTap());
    EXPECT_EQ(e.statusDetail(), "No se pudo iniciar el bloqueo.");
    EXPECT_EQ(e.lockRefusal(), "No se pudo iniciar el bloqueo.");
    // No lock will end: the top row goes back to the user's mode and no timer is left ticking.
    EXPECT_EQ(callsMatching({"fn.write"}), (Calls{"fn.write 1", "fn.write 0"}));
    EXPECT_EQ(platform.liveRepeatingTimers(), 0);
    EXPECT_FALSE(EngineProbe(e).hasHardwareRestoreTimer());
    EXPECT_EQ(platform.pendingBackgroundWork(), 0u);

    // The same engine is tried again: a failed attempt must not stand in the way of the next one,
    // and the old refusal text has to go once a lock succeeds.
    platform.tapAvailable = true;
    platform.clearCalls();
    e.lock();
    EXPECT_TRUE(e.isLocked());
    EXPECT_EQ(e.lockRefusal(), "");
    EXPECT_EQ(callsMatching({"timer"}), (Calls{"timer.start 0.04"}));
    // One timer and not two: the one from the failed attempt was stopped and the retry started its
    // own.
    EXPECT_EQ(platform.liveRepeatingTimers(), 1);
}

// Each cause of a refused tap has its own text, and the cause is heard once with what the
// platform saw, so a caller (pulcro --lock) can name it.
TEST_F(Lock, aRefusedTapSaysWhyInItsOwnText) {
    platform.tapAvailable = false;
    auto& e = make();
    // Collects every lockRefused signal with its detail. It is emptied before each attempt, so a
    // size of 1 means one signal for each refusal.
    std::vector<std::pair<LockRefusal, QString>> heard;
    QObject::connect(&e, &KeyboardBlocker::lockRefused,
                     [&](LockRefusal c, const QString& d) { heard.emplace_back(c, d); });
    const struct {
        LockRefusal cause;
        const char* text;
    } rows[] = {
        {LockRefusal::failed, "No se pudo iniciar el bloqueo."},
        {LockRefusal::notAuthorised, "El sistema no autorizó el bloqueo: un administrador puede "
                                     "permitirlo (mira «Acceso al teclado…»)."},
        {LockRefusal::noAuthenticationAgent,
         "Ningún agente de autenticación pudo pedir la contraseña: inicia el de tu escritorio o "
         "usa una regla de polkit."},
        {LockRefusal::dialogDismissed, "Se cerró la petición de contraseña: el teclado sigue "
                                       "activo. Bloquea de nuevo para reintentarlo."},
        {LockRefusal::keyboardBusy,
         "Otro programa tiene el teclado: ciérralo y vuelve a bloquear."},
        {LockRefusal::guardMissing,
         "Falta la parte de Pulcro que bloquea el teclado: vuelve a instalar Pulcro."},
        {LockRefusal::nothingHeld, "No se pudo abrir ningún teclado: no se bloqueó nada."},
        {LockRefusal::noActiveSession,
         "No se pudo bloquear: esta sesión no es la activa en este equipo. Bloquea desde la que "
         "se ve en la pantalla."},
        {LockRefusal::sessionUnknown,
         "No se pudo bloquear: el servicio de sesiones del sistema (logind) no dijo qué sesión es "
         "la tuya. Inténtalo de nuevo."},
    };
    // All rows run on one engine without a successful lock in between, so each refusal must
    // replace the text and cause of the one before.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        heard.clear();
        platform.tapRefusal = {row.cause, QStringLiteral("seen by the backend")};
        e.lock();
        EXPECT_FALSE(e.isLocked());
        EXPECT_EQ(e.lockRefusal(), QString::fromUtf8(row.text));
        EXPECT_EQ(e.statusDetail(), QString::fromUtf8(row.text));
        EXPECT_EQ(e.lockRefusalCause(), row.cause);
        // Fatal, unlike the checks around it, because the next lines index the first element.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].first, row.cause);
        EXPECT_EQ(heard[0].second, QStringLiteral("seen by the backend"));
    }
    // After a row of refusals a successful lock leaves no cause behind: the optional is empty
    // again, not set to the last row's value.
    platform.tapAvailable = true;
    e.lock();
    EXPECT_TRUE(e.isLocked());
    EXPECT_EQ(e.lockRefusalCause(), std::nullopt);
}

// A lock the session cannot take says what to install or grant, as the way it found says.
TEST_F(Lock, aRefusalForThePermissionSaysWhatToInstallOrGrant) {
    struct Row {
        // Not to be confused with LockRefusal: guardMissing exists in both. As a route it is met
        // at the permission step and ends as noInputAccess, whereas LockRefusal::guardMissing is
        // the answer of a refused tap and has another text.
        InputAccessRoute route;
        const char* text;
    };
    const Row rows[] = {
        {InputAccessRoute::guardMissing,
         "Pulcro no puede tomar el teclado: falta su guardián de entrada. Vuelve a instalar Pulcro "
         "con el paquete de tu distribución."},
        {InputAccessRoute::notPermitted,
         "Pulcro no puede tomar el teclado: un administrador puede permitirlo con una regla de "
         "polkit o el grupo input (mira «Acceso al teclado…»)."},
        {InputAccessRoute::x11Grab, "Pulcro no puede tomar el teclado en esta sesión: mira "
                                    "«Acceso al teclado…» en las opciones."},
    };
    platform.accessGranted = false;
    auto& e = make();
    for (const Row& row : rows) {
        // Changed after creation and between attempts, so the text must come from the route as it
        // is at that attempt, not from one remembered at the start.
        platform.route = row.route;
        e.lock();
        EXPECT_EQ(e.lockRefusal(), QString::fromUtf8(row.text));
        EXPECT_EQ(e.lockRefusalCause(), LockRefusal::noInputAccess);
    }
}

// What another process reads of a refusal (its exit status, its D-Bus error name, its stderr
// line, the window's text) names each cause apart, and the name read back is the cause.
TEST(LockRefusalNames, everyCauseHasItsOwnStatusNameLineAndText) {
    std::set<int> statuses;
    std::set<std::string> names, lines;
    std::set<QString> texts;
    // Walks the enum by number, which relies on its values running without gaps from 0 to
    // kLastLockRefusal. A cause added beyond that constant would not be visited, so the constant
    // has to move with it.
    for (int i = 0; i <= static_cast<int>(kLastLockRefusal); ++i) {
        const auto cause = static_cast<LockRefusal>(i);
        SCOPED_TRACE(describe(cause));
        const int status = exitStatusOf(cause);
        EXPECT_GE(status, 2) << "0 is a lock, 1 any other failure of the program";
        // With the lower bound this leaves the statuses 2 to 63, room for 62 causes.
        EXPECT_LT(status, 64);
        // insert().second is false when the value is already in the set, so two causes sharing a
        // status fail here; the name, the line and the text are checked the same way.
        EXPECT_TRUE(statuses.insert(status).second);
        EXPECT_TRUE(names.insert(nameOf(cause)).second);
        EXPECT_EQ(refusalNamed(QString::fromLatin1(nameOf(cause))), cause);
        EXPECT_TRUE(lines.insert(describe(cause)).second);
        EXPECT_TRUE(texts.insert(LockSession::refusalText(cause)).second);
    }
    // A name that belongs to no cause reads back as the general failure, so a reader of the name
    // gets a usable cause in any case.
    EXPECT_EQ(refusalNamed(QStringLiteral("NoSuchCause")), LockRefusal::failed);
}

TEST_F(Lock, aRefusalForThePermissionHoldsUntilItIsGranted) {
    platform.accessGranted = false;
    auto& e = make();
    e.lock();
    EXPECT_EQ(e.lockRefusal(), "Pulcro no puede tomar el teclado: un administrador puede "
                               "permitirlo con una regla de polkit o el grupo input (mira «Acceso "
                               "al teclado…»).");
    // Asked again without the grant: still refused.
    e.refreshPermission(false);
    EXPECT_EQ(e.lockRefusal(), "Pulcro no puede tomar el teclado: un administrador puede "
                               "permitirlo con una regla de polkit o el grupo input (mira «Acceso "
                               "al teclado…»).");
    platform.accessGranted = true;
    e.refreshPermission(false);
    EXPECT_EQ(e.lockRefusal(), "");
    // The grant clears the refusal but does not resume the refused attempt: the user has to lock
    // again.
    EXPECT_FALSE(e.isLocked());
}

// A lock abandoned because the tap was refused (another client holds a grab) puts back the fn
// preference its third step wrote, and holds nothing of the system.
TEST_F(Lock, aRefusedTapPutsBackTheFnPreferenceTheLockWrote) {
    struct Row {
        // Empty stands for a platform that reports no preference. The lock treats that as off, so
        // it writes 1 and then 0, and the preference ends as false rather than empty again.
        std::optional<bool> before;
        Calls fnCalls;
        std::optional<bool> after;
    };
    const Row rows[] = {
        {std::nullopt, {"fn.read", "fn.write 1", "fn.write 0"}, false},
        {false, {"fn.read", "fn.write 1", "fn.write 0"}, false},
        {true, {"fn.read"}, true},
    };
    // Each row gets its own platform and engine, so that no preference or call of one row reaches
    // the next.
    for (const Row& row : rows) {
        SimulatedPlatform p;
        p.fnState = row.before;
        p.tapAvailable = false;
        KeyboardBlocker e(p, *settings);
        p.clearCalls();
        e.lock();
        EXPECT_FALSE(e.isLocked());
        EXPECT_EQ(e.statusDetail(), "No se pudo iniciar el bloqueo.");
        Calls fn;
        // The log belongs to the local platform, so it is filtered here by hand. rfind with
        // position 0 can match only at the start, which makes the comparison a test for the prefix
        // "fn.".
        for (const auto& c : p.calls())
            if (c.rfind("fn.", 0) == 0)
                fn.push_back(c);
        EXPECT_EQ(fn, row.fnCalls);
        EXPECT_EQ(p.fnState, row.after);
        EXPECT_TRUE(p.heldInhibitions().empty());
    }
}

// Where logind is missing or refuses, the lock goes on without holding anything off.
TEST_F(Lock, refusedInhibitorsDoNotStopTheLock) {
    platform.refusedInhibitions = {Inhibition::delaySleepAndShutdown, Inhibition::blockPowerKeys};
    auto& e = make();
    e.lock();
    EXPECT_TRUE(e.isLocked());
    EXPECT_TRUE(platform.heldInhibitions().empty());
    e.unlock();
    // The log was not cleared, so this covers the whole life of the engine: what was refused is
    // not given back.
    EXPECT_TRUE(callsMatching({"inhibit.release"}).empty());
}

TEST_F(Lock, theInhibitorsNameTheirReasonInSpanish) {
    makeLocked();
    const auto& why = platform.inhibitionReasons;
    // Exactly one reason for each of the two inhibitions, looked up by inhibition below.
    ASSERT_EQ(why.size(), 2u);
    EXPECT_EQ(why.at(Inhibition::delaySleepAndShutdown),
              "Pulcro termina la limpieza del teclado antes del reposo o el apagado.");
    EXPECT_EQ(why.at(Inhibition::blockPowerKeys),
              "Pulcro bloquea el teclado para limpiarlo: las teclas de encendido y reposo no "
              "actúan.");
}

TEST_F(Lock, unlockRunsItsStepsInOrder) {
    // On when the lock begins, so this is the state it saves. It is off by the time of the unlock,
    // which therefore reads the current state, finds it different and writes 1.
    platform.capsState = true;
    // makeLocked() hands the engine over with an empty call log, so the list compared below holds
    // the calls of unlock() alone.
    auto& e = makeLocked();
    platform.capsState = false; // toggled during the cleaning
    e.unlock();
    // The inhibitors go last: a sleep that waited for the lock goes ahead once it is over.
    EXPECT_EQ(platform.calls(),
              (Calls{"tap.detach", "tap.destroy", "timer.stop", "fn.write 0", "caps.read",
                     "caps.set 1", "inhibit.release sleep", "inhibit.release powerKeys"}));
    EXPECT_FALSE(e.isLocked());
    EXPECT_FALSE(EngineProbe(e).hasEventTap());
    EXPECT_FALSE(EngineProbe(e).isTapAttached());
    EXPECT_FALSE(EngineProbe(e).hasHardwareRestoreTimer());
    // The saved state is dropped with the lock, so a later lock starts from what it reads itself.
    EXPECT_EQ(EngineProbe(e).savedCapsLock(), std::nullopt);
    EXPECT_EQ(e.statusDetail(), "Teclado activo.");
    EXPECT_EQ(platform.liveRepeatingTimers(), 0);
}

TEST_F(Lock, fnPreferenceIsWrittenOnlyWhenItWasOff) {
    struct Row {
        // An empty value and false give the same calls: 1 written at the lock and 0 at the unlock,
        // ending at false. With true there is nothing to change, so neither the lock nor the
        // unlock writes.
        std::optional<bool> before;
        Calls atLock;
        Calls atUnlock;
        std::optional<bool> after;
    };
    const Row rows[] = {
        {std::nullopt, {"fn.read", "fn.write 1"}, {"fn.write 0"}, false},
        {false, {"fn.read", "fn.write 1"}, {"fn.write 0"}, false},
        {true, {"fn.read"}, {}, true},
    };
    for (const auto& row : rows) {
        SimulatedPlatform p;
        p.fnState = row.before;
        KeyboardBlocker e(p, *settings);
        p.clearCalls();
        e.lock();
        std::vector<std::string> fn;
        for (const auto& c : p.calls())
            if (c.rfind("fn.", 0) == 0)
                fn.push_back(c);
        EXPECT_EQ(fn, row.atLock);
        p.clearCalls();
        e.unlock();
        // The vector is used again for the calls of the unlock; without this the calls of the lock
        // would still be in it.
        fn.clear();
        for (const auto& c : p.calls())
            if (c.rfind("fn.", 0) == 0)
                fn.push_back(c);
        EXPECT_EQ(fn, row.atUnlock);
        EXPECT_EQ(p.fnState, row.after);
    }
}

TEST_F(Lock, unlockWhileUnlockedChangesNothing) {
    auto& e = make();
    e.lock();
    e.unlock(QString("Bloqueo desactivado antes de reposo."));
    platform.clearCalls();
    // Neither form of unlock() may act here, with a message or without: the text given by the
    // unlock that really ended the lock stays, and the platform is not called.
    e.unlock(QString("otro mensaje"));
    e.unlock();
    EXPECT_EQ(e.statusDetail(), "Bloqueo desactivado antes de reposo.");
    EXPECT_TRUE(platform.calls().empty());
    // The next lock and plain unlock go back to the default text.
    e.lock();
    e.unlock();
    EXPECT_EQ(e.statusDetail(), "Teclado activo.");
}

TEST_F(Lock, changingTrackpadBlockingWhileLockedAppliesToTheNextLock) {
    auto& e = makeLocked(true);
    e.setBlockTrackpad(false);
    // The option is stored, but the running lock is left alone: the tap is not made again with
    // another scope, and the status still describes what is blocked.
    EXPECT_TRUE(platform.calls().empty());
    EXPECT_EQ(platform.lastTapScope(), TapScope::keyboardAndPointer);
    EXPECT_EQ(e.statusDetail(), "Teclado y trackpad bloqueados.");
    e.unlock();
    e.lock();
    EXPECT_EQ(platform.lastTapScope(), TapScope::keyboard);
}

TEST_F(Lock, progressAccumulatesOverLocksUntilAViewResetsIt) {
    auto& e = makeLocked();
    press(KEY_A);
    // Pointer motion counts as progress here because this lock includes the pointer; in a lock of
    // the keyboard alone it would pass through and leave trackpadTouched() false.
    inject(InputEvent::motion());
    e.unlock();
    e.lock();
    press(KEY_S);
    // One key from each lock: neither the unlock nor the second lock() clears the set. It takes
    // resetProgress() to empty it, and the trackpad mark goes with it.
    EXPECT_EQ(e.cleanedKeys(), (KeyCodeSet{KEY_A, KEY_S}));
    EXPECT_TRUE(e.trackpadTouched());
    e.resetProgress();
    EXPECT_TRUE(e.cleanedKeys().empty());
    EXPECT_FALSE(e.trackpadTouched());
}

TEST_F(Lock, undeliverableKeysAreNeverRequired) {
    platform.undeliverable = {kFnKeyCode, KEY_F20}; // fn, and a key outside the layout
    auto& e = make();
    // One less than the 64 of a default engine: fn drops out, while KEY_F20 makes no difference
    // because the layout does not have it.
    EXPECT_EQ(e.requiredKeys().size(), 63u);
    EXPECT_FALSE(e.requiredKeys().contains(kFnKeyCode));
    // The platform named two keys, but the engine reports only the one that is in its layout.
    EXPECT_EQ(e.undeliverableKeys(), (KeyCodeSet{kFnKeyCode}));
    EXPECT_TRUE(e.isHardwareOnly(kFnKeyCode));
}

TEST_F(Lock, destructionEndsTheLockAndRemovesTheWatchers) {
    makeLocked();
    // Destroys the engine while it is still locked, without an unlock() first. The reference
    // returned by makeLocked() is not kept, as it would dangle from here on.
    engine.reset();
    EXPECT_FALSE(platform.tapExists());
    EXPECT_EQ(platform.liveRepeatingTimers(), 0);
    EXPECT_EQ(platform.watcherCount(), 0u);
    const auto c = platform.calls();
    EXPECT_NE(std::find(c.begin(), c.end(), "tap.destroy"), c.end());
}

TEST_F(Lock, theViewsSeeTheirFieldsAndNoTestProbes) {
    auto& e = make();
    const QMetaObject* meta = e.metaObject();
    std::vector<std::string> names;
    // Starting at propertyOffset() leaves out what is inherited, such as objectName of QObject, so
    // the list holds what the engine itself declares.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        names.emplace_back(meta->property(i).name());
    // Sorted by byte value, so capitals come before small letters: "keySoundVolume" stands before
    // "keyboardLayoutChoice". A property added to the engine needs its name in the expected list
    // at the place this order gives it.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {
        "blockTrackpad",    "cleanedKeys",          "cleanedRequiredCount",
        "detectedLayoutID", "detectionDetected",    "hardwareOnlyKeys",
        "hasExternalMouse", "hasPermission",        "isDetecting",
        "isLocked",         "isTakingLock",         "keySoundEnabled",
        "keySoundVolume",   "keyboardLayoutChoice", "layoutID",
        "lockMode",         "lockRefusal",          "offersLockModeChoice",
        "progress",         "requiredKeyCount",     "selectedKeySound",
        "statusDetail",     "trackpadTouched",      "undeliverableKeys"};
    EXPECT_EQ(names, expected);
    // Every one but the constant set notifies.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        // A property that has no signal and is not marked constant would leave a QML binding on
        // its first value, so each one must be one or the other.
        EXPECT_TRUE(p.hasNotifySignal() || p.isConstant()) << p.name();
    }
}

} // namespace
} // namespace pulcro::testing
