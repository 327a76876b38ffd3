#include "OnboardingForwardButton.h"

#include <QCoreApplication>

namespace pulcro {

namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("OnboardingView", text);
}
} // namespace

OnboardingForwardButton OnboardingForwardButton::forState(int step, bool permissionGranted,
                                                          bool detectionLocked) {
    if (step == 4)
        return {
            tr("Empezar a limpiar"), QStringLiteral("sparkles"), true, QStringLiteral("green"), 180,
            Action::finish};
    if (step == 3) {
        if (detectionLocked)
            return {tr("Confirmar"),
                    QStringLiteral("checkmark"),
                    true,
                    QStringLiteral("blue"),
                    110,
                    Action::confirmOrSkip};
        return {tr("Omitir"), QStringLiteral("chevron.right"),
                true,         QStringLiteral("gray"),
                110,          Action::confirmOrSkip};
    }
    if (step == 2 && !permissionGranted)
        return {tr("Continuar sin permiso"), QString(), false, QString(), 0, Action::advance};
    // Steps 0 and 1, step 2 with permission, and any other value.
    return {step == 2 ? tr("Continuar") : tr("Siguiente"),
            QStringLiteral("chevron.right"),
            true,
            QStringLiteral("blue"),
            110,
            Action::advance};
}

} // namespace pulcro
