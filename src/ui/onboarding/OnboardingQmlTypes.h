#pragma once

#include "onboarding/DetectionPageModel.h"
#include "onboarding/DetectionTileModel.h"
#include "onboarding/OnboardingViewModel.h"

#include <QtQml/qqml.h>

namespace pulcro {

// The introduction's view models as QML types of the Pulcro module.
struct OnboardingModelForeign {
    Q_GADGET
    QML_FOREIGN(pulcro::OnboardingViewModel)
    QML_NAMED_ELEMENT(OnboardingModel)
    QML_UNCREATABLE("The shell gives each introduction its model.")
};

struct DetectionPageModelForeign {
    Q_GADGET
    QML_FOREIGN(pulcro::DetectionPageModel)
    QML_ANONYMOUS
};

struct DetectionTileModelForeign {
    Q_GADGET
    QML_FOREIGN(pulcro::DetectionTileModel)
    QML_ANONYMOUS
};

} // namespace pulcro
