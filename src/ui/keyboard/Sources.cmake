# The drawn keyboard and trackpad: geometry and looks in C++; the keys painted by one C++ item,
# the trackpad drawn in QML.
include_directories(${CMAKE_CURRENT_LIST_DIR})
list(APPEND PULCRO_VIEWMODEL_SOURCES
    keyboard/KeyboardGeometry.h keyboard/KeyboardGeometry.cpp
    keyboard/VirtualKeyLook.h keyboard/VirtualKeyLook.cpp
    keyboard/VirtualKeyItem.h keyboard/VirtualKeyItem.cpp
    keyboard/VirtualKeyboardModel.h keyboard/VirtualKeyboardModel.cpp
    keyboard/VirtualTrackpadLook.h keyboard/VirtualTrackpadLook.cpp
    keyboard/VirtualTrackpadModel.h keyboard/VirtualTrackpadModel.cpp
    keyboard/KeyShadow.h keyboard/KeyShadow.cpp
    keyboard/LegendText.h keyboard/LegendText.cpp
)
list(APPEND PULCRO_QML_SOURCES
    keyboard/VirtualKeyboardItem.h keyboard/VirtualKeyboardItem.cpp
    keyboard/KeyboardPictureNode.h keyboard/KeyboardPictureNode.cpp
    keyboard/KeyboardQmlTypes.h
)
list(APPEND PULCRO_QML_FILES
    keyboard/VirtualKeyboardView.qml
    keyboard/VirtualTrackpadView.qml
    keyboard/TrackpadGlow.qml
)
