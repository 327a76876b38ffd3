# The main window: its view model (plain C++) and ContentView.
include_directories(${CMAKE_CURRENT_LIST_DIR})
list(APPEND PULCRO_VIEWMODEL_SOURCES
    main/SpeakerGrilleGeometry.h main/SpeakerGrilleGeometry.cpp
    main/ContentViewModel.h main/ContentViewModel.cpp
)
list(APPEND PULCRO_QML_FILES
    main/ContentView.qml
    main/SpeakerGrille.qml
    main/OptionsMenu.qml
    main/LockModeChoice.qml
)
