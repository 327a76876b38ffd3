# The menu-bar panel: its composition and header as plain C++, the seven row types and the panel.
# The QML type registration includes headers by file name.
include_directories(${CMAKE_CURRENT_LIST_DIR})
list(APPEND PULCRO_VIEWMODEL_SOURCES
    menu/MenuRowEntry.h menu/MenuRowEntry.cpp
    menu/MenuRow.h menu/MenuRow.cpp
    menu/MenuStatusHeaderModel.h menu/MenuStatusHeaderModel.cpp
    menu/MenuBarPanelModel.h menu/MenuBarPanelModel.cpp
    menu/MenuShortcuts.h menu/MenuShortcuts.cpp
)
list(APPEND PULCRO_QML_SOURCES
    menu/MenuQmlTypes.h
)
list(APPEND PULCRO_QML_FILES
    menu/MenuStatusHeader.qml
    menu/MenuTabularText.qml
    menu/MenuLockRow.qml
    menu/MenuSection.qml
    menu/MenuControlRow.qml
    menu/MenuToggleRow.qml
    menu/MenuActionRow.qml
    menu/MenuQuitRow.qml
    menu/MenuDivider.qml
    menu/MenuPicker.qml
    menu/MenuSlider.qml
    menu/MenuPanelRow.qml
    menu/MenuLeafRow.qml
    menu/MenuBarContentView.qml
    menu/MenuBarPanel.qml
)
