#pragma once

#include "DetectionPageModel.h"
#include "InputAccessGuidance.h"
#include "OnboardingForwardButton.h"
#include "appearance/SystemColors.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsStore.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <chrono>
#include <memory>

namespace pulcro {

class InputAccess;
class ResourceLocator;
class Clock;
class Timers;

// The state and rules of the first-run introduction: the step shown, the input access as this
// introduction last saw it, the detection page's test lock, the navigation buttons, the actions
// and the once-a-second input access poll. Main thread only. The shell (or a test) creates one for
// each showing of the introduction and hands it to the view, which binds to it and calls its
// actions.
class OnboardingViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool darkAppearance READ darkAppearance WRITE setDarkAppearance NOTIFY
                   darkAppearanceChanged)
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(int page READ page NOTIFY stepChanged)
    Q_PROPERTY(int pageSpacing READ pageSpacing NOTIFY stepChanged)
    Q_PROPERTY(bool permissionGranted READ permissionGranted NOTIFY permissionGrantedChanged)
    Q_PROPERTY(bool detectionLocked READ detectionLocked NOTIFY detectionLockedChanged)
    Q_PROPERTY(bool isComplete READ isComplete NOTIFY isCompleteChanged)
    Q_PROPERTY(double completionSeconds READ completionSeconds NOTIFY isCompleteChanged)
    Q_PROPERTY(bool backVisible READ backVisible NOTIFY stepChanged)
    Q_PROPERTY(QString forwardLabel READ forwardLabel NOTIFY forwardButtonChanged)
    Q_PROPERTY(QString forwardSymbol READ forwardSymbol NOTIFY forwardButtonChanged)
    Q_PROPERTY(QString forwardLeadingSymbol READ forwardLeadingSymbol NOTIFY forwardButtonChanged)
    Q_PROPERTY(QString forwardTrailingSymbol READ forwardTrailingSymbol NOTIFY forwardButtonChanged)
    Q_PROPERTY(double forwardSymbolSpacing READ forwardSymbolSpacing NOTIFY forwardButtonChanged)
    Q_PROPERTY(bool forwardProminent READ forwardProminent NOTIFY forwardButtonChanged)
    Q_PROPERTY(QColor forwardTint READ forwardTint NOTIFY forwardButtonChanged)
    // The prominent button's fill: its tint, darkened where the white label would not read.
    Q_PROPERTY(QColor forwardFill READ forwardFill NOTIFY forwardButtonChanged)
    // Inks on the introduction's dark background that read at 4.5:1 (the close symbol at 3:1):
    // the page descriptions, the plain buttons and the close button.
    Q_PROPERTY(QColor dimTextColor READ dimTextColor CONSTANT)
    Q_PROPERTY(QColor faintTextColor READ faintTextColor CONSTANT)
    Q_PROPERTY(QColor closeButtonColor READ closeButtonColor CONSTANT)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor CONSTANT)
    Q_PROPERTY(QColor featureRowColor READ featureRowColor CONSTANT)
    Q_PROPERTY(double forwardMinimumWidth READ forwardMinimumWidth NOTIFY forwardButtonChanged)
    Q_PROPERTY(QString doneMessage READ doneMessage NOTIFY permissionGrantedChanged)
    Q_PROPERTY(bool grantPromptVisible READ grantPromptVisible NOTIFY permissionGrantedChanged)
    // The permission page's texts for the way this session's lock takes the input.
    Q_PROPERTY(QString permissionTitle READ permissionTitle NOTIFY permissionRouteChanged)
    Q_PROPERTY(
        QString permissionExplanation READ permissionExplanation NOTIFY permissionRouteChanged)
    Q_PROPERTY(
        QString permissionGrantedLabel READ permissionGrantedLabel NOTIFY permissionRouteChanged)
    Q_PROPERTY(QString permissionAction READ permissionAction NOTIFY permissionRouteChanged)
    Q_PROPERTY(
        QString permissionInstruction READ permissionInstruction NOTIFY permissionRouteChanged)
    Q_PROPERTY(QString welcomeImage READ welcomeImage NOTIFY darkAppearanceChanged)
    Q_PROPERTY(QString welcomeImageSource READ welcomeImageSource NOTIFY darkAppearanceChanged)
    Q_PROPERTY(QVariantList features READ features NOTIFY darkAppearanceChanged)
    Q_PROPERTY(QString permissionSymbol READ permissionSymbol NOTIFY permissionGrantedChanged)
    Q_PROPERTY(QColor permissionColor READ permissionColor NOTIFY permissionGrantedChanged)
    Q_PROPERTY(QColor permissionFill READ permissionFill NOTIFY permissionGrantedChanged)
    // The desktop's named colours for the appearance, as the pages use them.
    Q_PROPERTY(QColor systemBlue READ systemBlue NOTIFY darkAppearanceChanged)
    Q_PROPERTY(QColor systemGreen READ systemGreen NOTIFY darkAppearanceChanged)
    Q_PROPERTY(QColor systemOrange READ systemOrange NOTIFY darkAppearanceChanged)
    Q_PROPERTY(QColor welcomeShadowColor READ welcomeShadowColor NOTIFY darkAppearanceChanged)
    Q_PROPERTY(QColor doneIconFill READ doneIconFill NOTIFY darkAppearanceChanged)
    Q_PROPERTY(QColor grantPromptColor READ grantPromptColor NOTIFY darkAppearanceChanged)
    Q_PROPERTY(DetectionPageModel* detection READ detection CONSTANT)

public:
    // Seconds between two input access checks, and the delays of the pages' deferred steps.
    static constexpr double kPollInterval = 1.0;
    static constexpr double kPermissionRefreshDelay = 0.6;
    static constexpr double kAutoAdvanceDelay = 0.5;

    // What the introduction asks of the system: the input access, the time and delays for the
    // poll and the deferred steps, the welcome image.
    struct Services {
        InputAccess& inputAccess;
        const Clock& clock;
        Timers& timers;
        const ResourceLocator& resources;
    };

    // Starts at once: reads the input access and begins polling. Without a settings store the
    // completion is only announced, not stored.
    OnboardingViewModel(KeyboardBlocker& blocker, Services services, SettingsStore* settings,
                        QObject* parent = nullptr);
    ~OnboardingViewModel() override;

    KeyboardBlocker* blocker() const { return blocker_; }
    bool darkAppearance() const { return dark_; }
    void setDarkAppearance(bool dark);

    int step() const { return step_; }
    // The page shown for the step: 0 welcome, 1 features, 2 permission, 3 detection, 4 done.
    int page() const { return step_ >= 0 && step_ <= 3 ? step_ : 4; }
    int pageSpacing() const;
    bool permissionGranted() const { return permissionGranted_; }
    InputAccessRoute permissionRoute() const { return route_; }
    QString permissionTitle() const { return guidance().title; }
    QString permissionExplanation() const { return guidance().explanation; }
    QString permissionGrantedLabel() const { return guidance().grantedLabel; }
    QString permissionAction() const { return guidance().actionLabel; }
    bool detectionLocked() const { return detectionLocked_; }
    bool isComplete() const { return isComplete_; }
    // The length of the fade that ends the introduction: 0.35 after close, 0.4 after finish.
    double completionSeconds() const { return completionSeconds_; }
    bool backVisible() const { return step_ >= 1; }
    OnboardingForwardButton forwardButton() const;
    QString forwardLabel() const { return forwardButton().label; }
    QString forwardSymbol() const { return forwardButton().symbol; }
    QString forwardLeadingSymbol() const { return forwardButton().leadingSymbol(); }
    QString forwardTrailingSymbol() const { return forwardButton().trailingSymbol(); }
    double forwardSymbolSpacing() const { return forwardButton().symbolSpacing(); }
    bool forwardProminent() const { return forwardButton().prominent; }
    QColor forwardTint() const;
    QColor forwardFill() const;
    QColor dimTextColor() const;
    QColor faintTextColor() const;
    QColor closeButtonColor() const;
    QColor backgroundColor() const;
    QColor featureRowColor() const;
    // A fill of that tint under a white label that reads on it.
    Q_INVOKABLE QColor fillUnderWhite(const QColor& tint) const;
    double forwardMinimumWidth() const { return forwardButton().minimumWidth; }
    QString doneMessage() const;
    bool grantPromptVisible() const { return !permissionGranted_; }
    QString permissionInstruction() const;
    // The image resource's name for the appearance: "icon-dark" or "icon-light".
    QString welcomeImage() const;
    // A file URL of that image in the program's resources (SVG, else PNG); empty when absent.
    QString welcomeImageSource() const;
    // The feature page's rows, in order: {symbol, color, tileColor, title, description}.
    QVariantList features() const;
    QString permissionSymbol() const;
    QColor permissionColor() const;
    QColor permissionFill() const;
    QColor systemBlue() const { return systemColors().blue; }
    QColor systemGreen() const { return systemColors().green; }
    QColor systemOrange() const { return systemColors().orange; }
    QColor welcomeShadowColor() const; // blue at 30 %
    QColor doneIconFill() const;       // green at 15 %
    QColor grantPromptColor() const;   // orange at 75 %
    // The stack spacing of each page (0 to 4).
    Q_INVOKABLE static int spacingForPage(int page);
    DetectionPageModel* detection() const { return detection_.get(); }

    // --- actions ---------------------------------------------------------------------------
    // The forward button's action for the current state.
    Q_INVOKABLE void forward();
    Q_INVOKABLE void advance();
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goToPermission();
    // Both stop a running detection and end the introduction; neither ends a cleaning lock.
    Q_INVOKABLE void close();
    Q_INVOKABLE void finish();
    // The permission page's button: open the settings, then ask again with the prompt.
    Q_INVOKABLE void openInputAccessSettings();
    // The detection page: lock (unless already locked) and start the detection.
    Q_INVOKABLE void lockForTest();
    // Stops the detection, ends the test lock if this page took one, and moves on.
    Q_INVOKABLE void confirmOrSkip();
    // A new introduction: welcome page, no test lock, input access read afresh, poll restarted.
    Q_INVOKABLE void restart();

signals:
    void darkAppearanceChanged();
    void stepChanged();
    void permissionGrantedChanged();
    void permissionRouteChanged();
    void detectionLockedChanged();
    void isCompleteChanged();
    void forwardButtonChanged();
    // The introduction ended (close or finish); "onboardingComplete" is already written.
    void completed();

private:
    SystemColors systemColors() const;
    void begin();
    void setStep(int step);
    void setPermissionGranted(bool granted);
    // Reads the input access (without prompting): whether a lock can take the input, and by which
    // way.
    void readInputAccess();
    InputAccessGuidance guidance() const;
    void setDetectionLocked(bool locked);
    void complete(double fadeSeconds);
    void schedulePoll(std::chrono::steady_clock::time_point due);
    void pollTick(unsigned generation, std::chrono::steady_clock::time_point due);
    void detectionDetectedChanged();

    QPointer<KeyboardBlocker> blocker_;
    Services services_;
    QPointer<SettingsStore> settings_;
    std::unique_ptr<DetectionPageModel> detection_;
    bool dark_ = true;
    int step_ = 0;
    bool permissionGranted_ = false;
    InputAccessRoute route_ = InputAccessRoute::notPermitted;
    bool detectionLocked_ = false;
    bool isComplete_ = false;
    double completionSeconds_ = 0.35;
    // Each start of the poll and each arrival at the detection page gets a new number, so a
    // deferred step from an earlier one does nothing.
    unsigned pollGeneration_ = 0;
    unsigned detectionVisit_ = 0;
};

} // namespace pulcro
