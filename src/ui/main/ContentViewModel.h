#pragma once

#include "appearance/ThemePalette.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"
#include "platform/KeyboardLegendSource.h"
#include "sound/KeySound.h"
#include "ui/keyboard/VirtualKeyboardModel.h"
#include "ui/keyboard/VirtualTrackpadModel.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

namespace pulcro {

class Clock;
class Timers;
class Workspace;

// The main window's texts, conditions and actions, computed from the engine, the palette and the
// settings store; the QML view (ContentView) only lays them out. Main thread only.
class ContentViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(KeyboardBlocker* blocker READ blocker CONSTANT)
    Q_PROPERTY(ThemePalette* palette READ palette CONSTANT)
    Q_PROPERTY(VirtualKeyboardModel* keyboard READ keyboard CONSTANT)
    // The same keyboard at the full-screen lock's own width.
    Q_PROPERTY(VirtualKeyboardModel* holdKeyboard READ holdKeyboard CONSTANT)
    Q_PROPERTY(VirtualTrackpadModel* trackpad READ trackpad CONSTANT)

    Q_PROPERTY(bool isLocked READ isLocked NOTIFY stateChanged)
    Q_PROPERTY(QColor statusDotColor READ statusDotColor NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    // Header capsule, shown while locked.
    Q_PROPERTY(int percent READ percent NOTIFY stateChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY stateChanged)
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY stateChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY stateChanged)
    // The progress in words, for assistive technology: "19 de 76 teclas limpias".
    Q_PROPERTY(QString progressDescription READ progressDescription NOTIFY stateChanged)
    // Lock button.
    Q_PROPERTY(QString lockButtonText READ lockButtonText NOTIFY stateChanged)
    Q_PROPERTY(QString lockButtonSymbol READ lockButtonSymbol NOTIFY stateChanged)
    Q_PROPERTY(QColor lockButtonTint READ lockButtonTint NOTIFY stateChanged)
    // The tint as a fill its white label reads on.
    Q_PROPERTY(QColor lockButtonFill READ lockButtonFill NOTIFY stateChanged)
    // Keyboard band.
    Q_PROPERTY(double keyboardOpacity READ keyboardOpacity NOTIFY stateChanged)
    Q_PROPERTY(bool showsTrackpad READ showsTrackpad NOTIFY stateChanged)
    Q_PROPERTY(double trackpadOpacity READ trackpadOpacity NOTIFY stateChanged)
    // Footer.
    Q_PROPERTY(QString lockedHint READ lockedHint CONSTANT) // rich text, "Esc" bold
    Q_PROPERTY(bool showsUnlockClickHint READ showsUnlockClickHint NOTIFY stateChanged)
    Q_PROPERTY(QString unlockClickHint READ unlockClickHint CONSTANT)
    // The unlocked footer line: after a refused lock, why (orange, with a warning symbol);
    // otherwise the last session or the invitation to lock.
    Q_PROPERTY(QString unlockedStatus READ unlockedStatus NOTIFY stateChanged)
    Q_PROPERTY(bool showsRefusal READ showsRefusal NOTIFY stateChanged)
    Q_PROPERTY(QString unlockedStatusSymbol READ unlockedStatusSymbol NOTIFY stateChanged)
    Q_PROPERTY(QColor unlockedStatusColor READ unlockedStatusColor NOTIFY stateChanged)
    // "Evaluar Pulcro" only where the system has a rating prompt.
    Q_PROPERTY(bool showsReview READ showsReview CONSTANT)
    // The keyboard picker of the options menu: the choice shown ("Automático (ISO)" names what
    // was detected), the choices ({raw, displayName}) and the stored raw value.
    Q_PROPERTY(QString keyboardLayoutName READ keyboardLayoutName NOTIFY stateChanged)
    Q_PROPERTY(QVariantList keyboardLayoutChoices READ keyboardLayoutChoices NOTIFY stateChanged)
    Q_PROPERTY(QString keyboardLayoutRaw READ keyboardLayoutRaw WRITE setKeyboardLayoutRaw NOTIFY
                   stateChanged)
    // How a lock takes the input, where the session offers two ways: the options menu's picker
    // ({raw, displayName}), and the question asked before the first lock.
    Q_PROPERTY(bool showsLockModeChoice READ showsLockModeChoice CONSTANT)
    Q_PROPERTY(QString lockModeName READ lockModeName NOTIFY stateChanged)
    Q_PROPERTY(QVariantList lockModeChoices READ lockModeChoices CONSTANT)
    Q_PROPERTY(QString lockModeRaw READ lockModeRaw WRITE setLockModeRaw NOTIFY stateChanged)
    Q_PROPERTY(bool asksLockMode READ asksLockMode NOTIFY stateChanged)
    Q_PROPERTY(QString lockModeQuestion READ lockModeQuestion CONSTANT)
    // "Ajustes de Teclado…" only where the desktop has keyboard settings to open.
    Q_PROPERTY(bool showsKeyboardSettings READ showsKeyboardSettings CONSTANT)
    Q_PROPERTY(bool showsPermissionWarning READ showsPermissionWarning NOTIFY stateChanged)
    Q_PROPERTY(QString permissionWarning READ permissionWarning CONSTANT)
    // Options menu conditions and choices.
    Q_PROPERTY(bool showsSoundOptions READ showsSoundOptions NOTIFY stateChanged)
    Q_PROPERTY(bool showsResetProgress READ showsResetProgress NOTIFY stateChanged)
    Q_PROPERTY(bool showsAccessibilitySettings READ showsAccessibilitySettings NOTIFY stateChanged)
    Q_PROPERTY(QVariantList keySoundChoices READ keySoundChoices CONSTANT)
    Q_PROPERTY(QString selectedKeySoundName READ selectedKeySoundName NOTIFY stateChanged)
    // Fixed inks of the window (the theme's own colours come from the palette).
    Q_PROPERTY(QColor wellShadowColor READ wellShadowColor CONSTANT)
    Q_PROPERTY(QColor progressTrackColor READ progressTrackColor CONSTANT)
    Q_PROPERTY(QColor buttonLabelColor READ buttonLabelColor CONSTANT)
    Q_PROPERTY(QColor swatchRingColor READ swatchRingColor NOTIFY stateChanged)
    Q_PROPERTY(QColor statusGlowColor READ statusGlowColor NOTIFY stateChanged)

public:
    // Asks the review policy about a completed cleaning at that time; true: request the prompt.
    using ReviewConsultation = std::function<bool(const QDateTime& now)>;
    static constexpr double kReviewDelaySeconds = 1.5;

    // The capsule's percent: cleaned ÷ required × 100 truncated, 0 when nothing is required.
    static int percentFor(int cleanedRequired, int required);
    // "C/R".
    static QString countTextFor(int cleanedRequired, int required);

    // What the main window asks of the system: the rating prompt, a delay before it, the time.
    struct Services {
        Workspace& workspace;
        Timers& timers;
        const Clock& clock;
        // The character legends the keyboard shows; the layout's own without one.
        KeyboardLegendSource* legends = nullptr;
    };

    ContentViewModel(KeyboardBlocker& blocker, SettingsStore& settings, ThemePalette& palette,
                     Services services, ReviewConsultation consultReview,
                     QObject* parent = nullptr);

    KeyboardBlocker* blocker() const { return &blocker_; }
    ThemePalette* palette() const { return &palette_; }
    VirtualKeyboardModel* keyboard() const { return keyboard_; }
    // The full-screen lock's keyboard, made when that view first asks for it.
    VirtualKeyboardModel* holdKeyboard();
    VirtualTrackpadModel* trackpad() const { return trackpad_; }

    bool isLocked() const { return blocker_.isLocked(); }
    QColor statusDotColor() const;
    QString title() const { return QStringLiteral("Pulcro"); }
    int percent() const;
    QString percentText() const;
    double progressFraction() const;
    QString countText() const;
    QString progressDescription() const;
    QString lockButtonText() const;
    QString lockButtonSymbol() const;
    QColor lockButtonTint() const;
    QColor lockButtonFill() const;
    double keyboardOpacity() const;
    bool showsTrackpad() const { return blocker_.blockTrackpad(); }
    double trackpadOpacity() const;
    QString lockedHint() const;
    bool showsUnlockClickHint() const;
    QString unlockClickHint() const;
    QString unlockedStatus() const;
    bool showsRefusal() const;
    // The last lock ended because another window took the keyboard of the full-screen lock.
    bool showsKeyboardTaken() const;
    QString unlockedStatusSymbol() const;
    QColor unlockedStatusColor() const;
    bool showsReview() const;
    bool showsKeyboardSettings() const;
    bool showsPermissionWarning() const { return !blocker_.hasPermission(); }
    QString permissionWarning() const;
    bool showsSoundOptions() const { return blocker_.keySoundEnabled(); }
    bool showsResetProgress() const { return !blocker_.cleanedKeys().empty(); }
    bool showsAccessibilitySettings() const { return !blocker_.hasPermission(); }
    QVariantList keySoundChoices() const;
    QString selectedKeySoundName() const { return displayName(blocker_.selectedKeySound()); }
    QColor wellShadowColor() const;
    QColor progressTrackColor() const;
    QColor buttonLabelColor() const;
    QColor swatchRingColor() const;
    QColor statusGlowColor() const;

    // The slots of a speaker grille of that size: a list of {x, y, width, height, radius}.
    Q_INVOKABLE QVariantList grilleSlots(double width, double height) const;

    // Lifecycle hooks and actions of the view.
    Q_INVOKABLE void viewShown();
    Q_INVOKABLE void toggleLock();
    Q_INVOKABLE void resetProgress();
    // "Ver introducción": asks the shell, the flag's one owner, to show the introduction again.
    Q_INVOKABLE void showIntroduction() { emit introductionRequested(); }
    // "Evaluar Pulcro": the system request, without the policy.
    Q_INVOKABLE void requestReview();
    Q_INVOKABLE void openInputAccessSettings() { blocker_.openInputAccessSettings(); }
    Q_INVOKABLE void openKeyboardSettings() { blocker_.openKeyboardSettings(); }

    // The first lock's question: the way picked (stored, then the lock starts), or none.
    Q_INVOKABLE void chooseLockMode(const QString& raw);
    Q_INVOKABLE void dismissLockModeChoice();

    // The application became active again.
    void applicationActivated();

    QString keyboardLayoutName() const;
    QVariantList keyboardLayoutChoices() const;
    QString keyboardLayoutRaw() const;
    void setKeyboardLayoutRaw(const QString& raw);

    bool showsLockModeChoice() const { return blocker_.offersLockModeChoice(); }
    QString lockModeName() const;
    QVariantList lockModeChoices() const;
    QString lockModeRaw() const { return blocker_.lockModeRaw(); }
    void setLockModeRaw(const QString& raw) { blocker_.setLockModeRaw(raw); }
    bool asksLockMode() const { return asksLockMode_; }
    QString lockModeQuestion() const;

signals:
    void stateChanged();
    void introductionRequested();

private:
    void refresh();
    // Gives one keyboard the theme's style and the lock's keys.
    void applyState(VirtualKeyboardModel& keyboard);
    void onLockChanged();
    QDateTime now() const;

    KeyboardBlocker& blocker_;
    SettingsStore& settings_;
    ThemePalette& palette_;
    Services services_;
    ReviewConsultation consultReview_;
    VirtualKeyboardModel* keyboard_;
    VirtualKeyboardModel* holdKeyboard_ = nullptr;
    VirtualTrackpadModel* trackpad_;
    bool wasLocked_;
    bool asksLockMode_ = false;
};

} // namespace pulcro
