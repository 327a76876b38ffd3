# The first-run introduction: its view models (plain C++) and its pages.
# The QML type registration includes OnboardingQmlTypes.h by its bare name.
include_directories(${CMAKE_CURRENT_LIST_DIR})
list(APPEND PULCRO_VIEWMODEL_SOURCES
    onboarding/DetectionPageModel.h
    onboarding/DetectionPageModel.cpp
    onboarding/DetectionTileModel.h
    onboarding/DetectionTileModel.cpp
    onboarding/EmphasisMarkup.h
    onboarding/EmphasisMarkup.cpp
    onboarding/InputAccessGuidance.h
    onboarding/InputAccessGuidance.cpp
    onboarding/OnboardingForwardButton.h
    onboarding/OnboardingForwardButton.cpp
    onboarding/OnboardingViewModel.h
    onboarding/OnboardingViewModel.cpp
)
list(APPEND PULCRO_QML_SOURCES
    onboarding/OnboardingQmlTypes.h
)
list(APPEND PULCRO_QML_FILES
    onboarding/OnboardingView.qml
    onboarding/OnboardingButton.qml
    onboarding/OnboardingPlainButton.qml
    onboarding/OnboardingPulseSymbol.qml
    onboarding/OnboardingSparkles.qml
    onboarding/WelcomePage.qml
    onboarding/FeaturesPage.qml
    onboarding/FeatureRow.qml
    onboarding/PermissionPage.qml
    onboarding/DetectionPage.qml
    onboarding/DetectionTile.qml
    onboarding/DonePage.qml
)
