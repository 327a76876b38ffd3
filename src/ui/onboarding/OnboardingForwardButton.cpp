#include "OnboardingForwardButton.h"

#include <QCoreApplication>

namespace pulcro {

OnboardingForwardButton OnboardingForwardButton::forState(int step, bool permissionGranted,
                                                          bool detectionLocked) {
    if (step == 4)
        return {QCoreApplication::translate("OnboardingForwardButton", "Empezar a limpiar"),
                QStringLiteral("sparkles"),
                true,
                QStringLiteral("green"),
                180,
                Action::finish};
    if (step == 3) {
        if (detectionLocked)
            return {QCoreApplication::translate("OnboardingForwardButton", "Confirmar"),
                    QStringLiteral("checkmark"),
                    true,
                    QStringLiteral("blue"),
                    110,
                    Action::confirmOrSkip};
        return {QCoreApplication::translate("OnboardingForwardButton", "Omitir"),
                QStringLiteral("chevron.right"),
                true,
                QStringLiteral("gray"),
                110,
                Action::confirmOrSkip};
    }
    if (step == 2 && !permissionGranted)
        return {QCoreApplication::translate("OnboardingForwardButton", "Continuar sin permiso"),
                QString(),
                false,
                QString(),
                0,
                Action::advance};
    // Steps 0 and 1, step 2 with permission, and any other value.
    return {step == 2 ? QCoreApplication::translate("OnboardingForwardButton", "Continuar")
                      : QCoreApplication::translate("OnboardingForwardButton", "Siguiente"),
            QStringLiteral("chevron.right"),
            true,
            QStringLiteral("blue"),
            110,
            Action::advance};
}

} // namespace pulcro
