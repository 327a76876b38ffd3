#include "OnboardingViewModel.h"

#include "EmphasisMarkup.h"
#include "appearance/ColorNotation.h"
#include "appearance/Contrast.h"
#include "appearance/SystemColors.h"
#include "engine/KeyboardBlocker.h"
#include "model/SettingsKeys.h"
#include "model/SettingsStore.h"
#include "platform/Clock.h"
#include "platform/InputAccess.h"
#include "platform/ResourceLocator.h"
#include "platform/Timers.h"

#include <QUrl>

#include <algorithm>

namespace pulcro {

namespace {

// The desktop's neutral grey, the same in both appearances.
const QColor kSystemGray = QColor(142, 142, 147);

std::chrono::steady_clock::duration seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(s));
}
} // namespace

OnboardingViewModel::OnboardingViewModel(KeyboardBlocker& blocker, Services services,
                                         SettingsStore* settings, QObject* parent)
    : QObject(parent), blocker_(&blocker), services_(services), settings_(settings),
      detection_(std::make_unique<DetectionPageModel>(blocker)) {
    detection_->setDarkAppearance(dark_);
    connect(&blocker, &KeyboardBlocker::detectionDetectedChanged, this,
            &OnboardingViewModel::detectionDetectedChanged);
    begin();
}

OnboardingViewModel::~OnboardingViewModel() = default;

void OnboardingViewModel::setDarkAppearance(bool dark) {
    if (dark_ == dark)
        return;
    dark_ = dark;
    if (detection_)
        detection_->setDarkAppearance(dark);
    emit darkAppearanceChanged();
    emit forwardButtonChanged();
}

void OnboardingViewModel::begin() {
    if (!blocker_)
        return;
    readInputAccess();
    ++pollGeneration_;
    schedulePoll(services_.clock.monotonicNow() + seconds(kPollInterval));
}

// --- the input access poll ----------------------------------------------------------------

void OnboardingViewModel::schedulePoll(std::chrono::steady_clock::time_point due) {
    const double left = std::chrono::duration<double>(due - services_.clock.monotonicNow()).count();
    // A wait is never shorter than a millisecond, so an early wake-up cannot turn into a spin.
    const double delay = std::max(left, 0.001);
    const unsigned generation = pollGeneration_;
    services_.timers.singleShot(delay,
                                [self = QPointer<OnboardingViewModel>(this), generation, due] {
                                    if (self)
                                        self->pollTick(generation, due);
                                });
}

void OnboardingViewModel::pollTick(unsigned generation, std::chrono::steady_clock::time_point due) {
    if (generation != pollGeneration_ || isComplete_ || !blocker_)
        return;
    const auto now = services_.clock.monotonicNow();
    if (now < due) {
        schedulePoll(due);
        return;
    }
    readInputAccess();
    schedulePoll(now + seconds(kPollInterval));
}

// --- state -----------------------------------------------------------------------------------

int OnboardingViewModel::spacingForPage(int page) {
    static constexpr int kSpacing[] = {28, 22, 28, 24, 24};
    return kSpacing[std::clamp(page, 0, 4)];
}

int OnboardingViewModel::pageSpacing() const {
    return spacingForPage(page());
}

SystemColors OnboardingViewModel::systemColors() const {
    return SystemColors::forScheme(dark_ ? ColorScheme::dark : ColorScheme::light);
}

OnboardingForwardButton OnboardingViewModel::forwardButton() const {
    return OnboardingForwardButton::forState(step_, permissionGranted_, detectionLocked_);
}

QColor OnboardingViewModel::forwardTint() const {
    const OnboardingForwardButton b = forwardButton();
    if (!b.prominent)
        return faintTextColor(); // the plain button's text
    const SystemColors c = SystemColors::forScheme(dark_ ? ColorScheme::dark : ColorScheme::light);
    if (b.tint == QLatin1String("green"))
        return c.green;
    if (b.tint == QLatin1String("gray"))
        return kSystemGray;
    return c.blue;
}

QString OnboardingViewModel::doneMessage() const {
    return permissionGranted_ ? tr("Pulcro está configurado. Bloquea el teclado cuando quieras "
                                   "limpiarlo y ve tu progreso en tiempo real.")
                              : tr("Podrás explorar la app, pero el bloqueo no funcionará hasta "
                                   "que Pulcro tenga acceso al teclado.");
}

QString OnboardingViewModel::permissionInstruction() const {
    return guidance().instruction;
}

InputAccessGuidance OnboardingViewModel::guidance() const {
    return InputAccessGuidance::forRoute(route_);
}

void OnboardingViewModel::readInputAccess() {
    const bool granted = services_.inputAccess.isGranted(false);
    if (const InputAccessRoute route = services_.inputAccess.route(); route != route_) {
        route_ = route;
        emit permissionRouteChanged();
    }
    setPermissionGranted(granted);
}

QString OnboardingViewModel::welcomeImage() const {
    return dark_ ? QStringLiteral("icon-dark") : QStringLiteral("icon-light");
}

QString OnboardingViewModel::welcomeImageSource() const {
    if (!blocker_)
        return {};
    const ResourceLocator& resources = services_.resources;
    const std::string name = welcomeImage().toStdString();
    for (const char* extension : {"svg", "png"}) {
        if (const auto path = resources.resourcePath(name, extension, ""))
            return QUrl::fromLocalFile(QString::fromStdString(*path)).toString();
    }
    return {};
}

QVariantList OnboardingViewModel::features() const {
    const SystemColors c = systemColors();
    struct Row {
        const char* symbol;
        QColor color;
        const char* title;
        const char* description;
    };
    const Row rows[] = {
        {"lock.fill", c.blue, QT_TR_NOOP("Bloquea el teclado"),
         QT_TR_NOOP("Un clic desactiva todo el input para que puedas limpiar sin preocupaciones.")},
        {"sparkles", c.green, QT_TR_NOOP("Progreso en tiempo real"),
         QT_TR_NOOP(
             "El teclado virtual muestra exactamente qué teclas ya limpiaste, una por una.")},
        {"hand.point.up.left.fill", c.orange, QT_TR_NOOP("Protege el trackpad"),
         QT_TR_NOOP(
             "Bloquea también el trackpad integrado para una limpieza sin toques accidentales.")},
        {"escape", c.purple, QT_TR_NOOP("Desbloqueo instantáneo"),
         QT_TR_NOOP("Presiona Esc tres veces seguidas para desbloquear en cualquier momento.")},
    };
    QVariantList out;
    for (const Row& r : rows) {
        out.append(QVariantMap{
            {QStringLiteral("symbol"), QString::fromLatin1(r.symbol)},
            {QStringLiteral("color"), r.color},
            {QStringLiteral("tileColor"), color::withOpacity(r.color, 0.14)},
            {QStringLiteral("title"), tr(r.title)},
            {QStringLiteral("description"), tr(r.description)},
        });
    }
    return out;
}

QColor OnboardingViewModel::welcomeShadowColor() const {
    return color::withOpacity(systemColors().blue, 0.3);
}

QColor OnboardingViewModel::forwardFill() const {
    return fillUnderWhite(forwardTint());
}

QColor OnboardingViewModel::backgroundColor() const {
    return color::rgb(0.07, 0.07, 0.08);
}

QColor OnboardingViewModel::featureRowColor() const {
    return color::rgb(0.12, 0.12, 0.12);
}

QColor OnboardingViewModel::dimTextColor() const {
    return contrast::readableOn(color::whiteAt(0.55), {backgroundColor(), featureRowColor()},
                                contrast::kText);
}

QColor OnboardingViewModel::faintTextColor() const {
    return contrast::readableOn(color::whiteAt(0.35), {backgroundColor()}, contrast::kText);
}

QColor OnboardingViewModel::closeButtonColor() const {
    return contrast::readableOn(color::whiteAt(0.2), {backgroundColor()}, contrast::kLargeText);
}

QColor OnboardingViewModel::fillUnderWhite(const QColor& tint) const {
    return contrast::fillUnder(tint, QColor(Qt::white), contrast::kText);
}

QColor OnboardingViewModel::doneIconFill() const {
    return color::withOpacity(systemColors().green, 0.15);
}

QColor OnboardingViewModel::grantPromptColor() const {
    return color::withOpacity(systemColors().orange, 0.75);
}

QString OnboardingViewModel::permissionSymbol() const {
    return permissionGranted_ ? QStringLiteral("checkmark.shield.fill")
                              : QStringLiteral("hand.raised.fill");
}

QColor OnboardingViewModel::permissionColor() const {
    return permissionGranted_ ? systemColors().green : systemColors().orange;
}

QColor OnboardingViewModel::permissionFill() const {
    return color::withOpacity(permissionColor(), permissionGranted_ ? 0.15 : 0.12);
}

void OnboardingViewModel::setStep(int step) {
    if (step_ == step)
        return;
    step_ = step;
    emit stepChanged();
    if (blocker_) {
        if (step == 3) {
            ++detectionVisit_;
            setDetectionLocked(false);
            blocker_->stopDetection();
        } else {
            const bool wasLocked = detectionLocked_;
            blocker_->stopDetection();
            if (wasLocked) {
                blocker_->unlock();
                setDetectionLocked(false);
            }
        }
    }
    emit forwardButtonChanged();
}

void OnboardingViewModel::setPermissionGranted(bool granted) {
    if (detection_)
        detection_->setPermissionGranted(granted);
    if (permissionGranted_ == granted)
        return;
    permissionGranted_ = granted;
    emit permissionGrantedChanged();
    emit forwardButtonChanged();
}

void OnboardingViewModel::setDetectionLocked(bool locked) {
    if (detection_)
        detection_->setLocked(locked);
    if (detectionLocked_ == locked)
        return;
    detectionLocked_ = locked;
    emit detectionLockedChanged();
    emit forwardButtonChanged();
}

// --- actions ---------------------------------------------------------------------------------

void OnboardingViewModel::forward() {
    switch (forwardButton().action) {
    case OnboardingForwardButton::Action::advance:
        advance();
        break;
    case OnboardingForwardButton::Action::confirmOrSkip:
        confirmOrSkip();
        break;
    case OnboardingForwardButton::Action::finish:
        finish();
        break;
    }
}

void OnboardingViewModel::advance() {
    setStep(step_ + 1);
}

void OnboardingViewModel::goBack() {
    if (step_ >= 1)
        setStep(step_ - 1);
}

void OnboardingViewModel::goToPermission() {
    setStep(2);
}

void OnboardingViewModel::close() {
    complete(0.35);
}

void OnboardingViewModel::finish() {
    complete(0.4);
}

void OnboardingViewModel::complete(double fadeSeconds) {
    if (blocker_)
        blocker_->stopDetection();
    if (isComplete_)
        return;
    completionSeconds_ = fadeSeconds;
    isComplete_ = true;
    if (settings_)
        settings_->writeBool(QString(settings::onboardingComplete), true);
    emit isCompleteChanged();
    emit completed();
}

void OnboardingViewModel::openInputAccessSettings() {
    if (!blocker_)
        return;
    blocker_->openInputAccessSettings();
    // Not cancelled when the page changes: the prompt is still wanted.
    services_.timers.singleShot(kPermissionRefreshDelay,
                                [blocker = QPointer<KeyboardBlocker>(blocker_)] {
                                    if (blocker)
                                        blocker->refreshPermission(true);
                                });
}

void OnboardingViewModel::lockForTest() {
    if (!blocker_ || step_ != 3 || detectionLocked_ || !permissionGranted_)
        return;
    if (!blocker_->isLocked() && !blocker_->isTakingLock())
        blocker_->lock();
    blocker_->startDetection();
    setDetectionLocked(true);
}

void OnboardingViewModel::confirmOrSkip() {
    if (!blocker_)
        return;
    blocker_->stopDetection();
    if (detectionLocked_) {
        blocker_->unlock();
        setDetectionLocked(false);
    }
    advance();
}

void OnboardingViewModel::detectionDetectedChanged() {
    if (step_ != 3 || !blocker_ || !detection_ || !detection_->allDetected())
        return;
    const unsigned visit = detectionVisit_;
    services_.timers.singleShot(
        kAutoAdvanceDelay, [self = QPointer<OnboardingViewModel>(this), visit] {
            // Only if the page is still the one that saw every key: a click on "Confirmar" in
            // the meantime already moved on.
            if (self && self->step_ == 3 && self->detectionVisit_ == visit && !self->isComplete_)
                self->advance();
        });
}

void OnboardingViewModel::restart() {
    const bool stepChanges = step_ != 0;
    step_ = 0;
    ++detectionVisit_;
    setDetectionLocked(false);
    const bool wasComplete = isComplete_;
    isComplete_ = false;
    completionSeconds_ = 0.35;
    if (stepChanges)
        emit stepChanged();
    if (wasComplete)
        emit isCompleteChanged();
    emit forwardButtonChanged();
    begin();
}

} // namespace pulcro
