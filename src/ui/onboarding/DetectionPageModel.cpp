#include "DetectionPageModel.h"

#include "EmphasisMarkup.h"
#include "appearance/ColorNotation.h"
#include "appearance/SystemColors.h"
#include "engine/KeyboardBlocker.h"

namespace pulcro {

DetectionPageModel::DetectionPageModel(KeyboardBlocker& blocker, QObject* parent)
    : QObject(parent), blocker_(&blocker), topRow_(blocker.layout().topRowKeyCodes()),
      tiles_(blocker.layout(), this) {
    tiles_.setDetected(blocker.detectionDetected());
    connect(&blocker, &KeyboardBlocker::detectionDetectedChanged, this,
            &DetectionPageModel::engineChanged);
    connect(&blocker, &KeyboardBlocker::isDetectingChanged, this, &DetectionPageModel::changed);
}

void DetectionPageModel::engineChanged() {
    if (blocker_)
        tiles_.setDetected(blocker_->detectionDetected());
    emit changed();
}

void DetectionPageModel::setLocked(bool locked) {
    if (locked_ == locked)
        return;
    locked_ = locked;
    emit changed();
}

void DetectionPageModel::setPermissionGranted(bool granted) {
    if (permissionGranted_ == granted)
        return;
    permissionGranted_ = granted;
    emit changed();
}

void DetectionPageModel::setDarkAppearance(bool dark) {
    if (dark_ == dark)
        return;
    dark_ = dark;
    tiles_.setDarkAppearance(dark);
    emit changed();
}

QString DetectionPageModel::title() const {
    return locked_ ? tr("Teclado bloqueado — presiona la fila superior")
                   : tr("Detectar teclas de hardware");
}

QString DetectionPageModel::body() const {
    return EmphasisMarkup::toStyledText(
        locked_ ? tr("Presiona **todas las teclas de la fila superior** una por una. Las que "
                     "respondan se ponen en verde. Las que no respondan son hardware puro y no se "
                     "requerirán para el 100%.")
                : tr("Las teclas F1, F2, F5 y F6 pueden activar funciones de hardware al "
                     "presionarlas. Para detectarlas sin efectos secundarios, **bloquea el "
                     "teclado** durante la prueba."));
}

QString DetectionPageModel::iconSymbol() const {
    return locked_ ? QStringLiteral("lock.fill") : QStringLiteral("bolt.horizontal.fill");
}

QColor DetectionPageModel::iconColor() const {
    const SystemColors c = SystemColors::forScheme(dark_ ? ColorScheme::dark : ColorScheme::light);
    return locked_ ? c.orange : c.blue;
}

QColor DetectionPageModel::iconFill() const {
    return color::withOpacity(iconColor(), 0.12);
}

bool DetectionPageModel::iconPulsing() const {
    return blocker_ && blocker_->isDetecting();
}

QColor DetectionPageModel::lockButtonTint() const {
    return SystemColors::forScheme(dark_ ? ColorScheme::dark : ColorScheme::light).orange;
}

int DetectionPageModel::detectedCount() const {
    return blocker_ ? static_cast<int>(blocker_->detectionDetected().size()) : 0;
}

int DetectionPageModel::topRowCount() const {
    return static_cast<int>(topRow_.size());
}

int DetectionPageModel::missingCount() const {
    if (!blocker_)
        return topRowCount();
    return static_cast<int>((topRow_ - blocker_->detectionDetected()).size());
}

bool DetectionPageModel::allDetected() const {
    return blocker_ && blocker_->detectionDetected() == topRow_;
}

DetectionPageModel::Status DetectionPageModel::status() const {
    if (detectedCount() == 0)
        return Status::none;
    if (missingCount() == 0)
        return Status::allResponded;
    return Status::counted;
}

QString DetectionPageModel::statusText() const {
    switch (status()) {
    case Status::none:
        return tr("Intenta presionar cada tecla de la fila superior…");
    case Status::allResponded:
        return tr("¡Todas responden! Toca Confirmar.");
    case Status::counted:
        break;
    }
    // The plural form follows the keys that never answered.
    return tr("%1 de %2 detectadas · %n son hardware puro.", nullptr, missingCount())
        .arg(detectedCount())
        .arg(topRowCount());
}

QString DetectionPageModel::statusSymbol() const {
    return status() == Status::allResponded ? QStringLiteral("checkmark.circle.fill") : QString();
}

QColor DetectionPageModel::statusColor() const {
    switch (status()) {
    case Status::none:
        return color::whiteAt(0.35);
    case Status::allResponded:
        return SystemColors::forScheme(dark_ ? ColorScheme::dark : ColorScheme::light).green;
    case Status::counted:
        break;
    }
    return color::whiteAt(0.45);
}

int DetectionPageModel::statusFontSize() const {
    return status() == Status::allResponded ? 13 : 12;
}

bool DetectionPageModel::statusMedium() const {
    return status() == Status::allResponded;
}

} // namespace pulcro
