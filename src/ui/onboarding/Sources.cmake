# The first-run introduction: its view models (plain C++) and its pages.
list(APPEND PULCRO_QML_FILES
    onboarding/OnboardingView.qml
)
