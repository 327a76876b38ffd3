# The full-screen lock's view: the cleaning view over a whole output.
list(APPEND PULCRO_VIEWMODEL_SOURCES
    hold/FullScreenLockNotice.h hold/FullScreenLockNotice.cpp
)
list(APPEND PULCRO_QML_FILES
    hold/HoldView.qml
)
