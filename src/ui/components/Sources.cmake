# Shared view pieces: the pictogram table and the Symbol component.
# The QML type registration includes headers by file name.
include_directories(${CMAKE_CURRENT_LIST_DIR})
list(APPEND PULCRO_VIEWMODEL_SOURCES
    components/SymbolTable.h components/SymbolTable.cpp
)
list(APPEND PULCRO_QML_SOURCES
    components/SymbolGlyphs.h components/SymbolGlyphs.cpp
    components/QmlEngineSetup.h components/QmlEngineSetup.cpp
    components/SharedQmlTypes.h
)
list(APPEND PULCRO_QML_FILES
    components/Symbol.qml
    components/SoftShadow.qml
    components/MiniSwitch.qml
    components/FocusRing.qml
    components/PlainButton.qml
)
# The icon font (Material Icons, Apache-2.0; its licence is beside it in resources/fonts), cut
# down to the glyphs of the symbol table by scripts/subset-icon-font.
set(PULCRO_ICON_FONT ${PROJECT_SOURCE_DIR}/resources/fonts/MaterialIcons-Pulcro.ttf)
set_source_files_properties(${PULCRO_ICON_FONT} PROPERTIES
    QT_RESOURCE_ALIAS fonts/MaterialIcons-Pulcro.ttf)
list(APPEND PULCRO_QML_RESOURCES ${PULCRO_ICON_FONT})
