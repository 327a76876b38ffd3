# The about window: its model (plain C++) and its view.
include_directories(${CMAKE_CURRENT_LIST_DIR})
list(APPEND PULCRO_VIEWMODEL_SOURCES
    about/AboutModel.h about/AboutModel.cpp
)
list(APPEND PULCRO_QML_FILES
    about/AboutWindow.qml
    about/AboutLink.qml
)
