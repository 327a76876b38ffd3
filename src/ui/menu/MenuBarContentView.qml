import QtQuick
import QtQuick.Controls
import Pulcro

// The panel of the menu-bar item: status, lock, permission warning, options, appearance,
// review, update check and quit, built from the menu rows only. Give it its model, the engine,
// the settings store, the shared palette and the update checker.
Rectangle {
    id: root
    required property var blocker
    required property var settings
    required property var theme
    required property MenuBarPanelModel panel
    property var updater: null

    // The panel window calls these as it is shown and hidden.
    function shown() {
        root.panel.panelShown();
    }
    function hidden() {
        root.panel.panelHidden();
    }

    implicitWidth: 290
    implicitHeight: column.implicitHeight
    width: 290
    color: root.panel.backgroundColor

    Binding {
        target: root.panel
        property: "hasUpdateController"
        value: root.updater ? root.updater.hasController : false
    }
    Binding {
        target: root.panel
        property: "canCheckForUpdates"
        value: root.updater ? root.updater.canCheckForUpdates : false
    }

    Column {
        id: column
        width: root.width
        spacing: 0

        MenuStatusHeader {
            objectName: "menuHeader"
            width: column.width
            blocker: root.blocker
            theme: root.theme
        }
        MenuDivider {
            width: column.width
            theme: root.theme
        }
        MenuLockRow {
            objectName: "menuLockRow"
            width: column.width
            theme: root.theme
            title: root.panel.lockTitle
            symbol: root.panel.lockSymbol
            tint: root.panel.lockTint
            onClicked: root.panel.toggleLock()
        }

        MenuDivider {
            width: column.width
            theme: root.theme
            visible: root.panel.showsPermissionWarning
        }
        MenuActionRow {
            objectName: "menuPermissionRow"
            width: column.width
            theme: root.theme
            visible: root.panel.showsPermissionWarning
            title: qsTr("Accesibilidad requerida")
            systemImage: "exclamationmark.triangle.fill"
            tint: root.theme.orange
            onClicked: root.blocker.openAccessibilitySettings()
        }

        MenuDivider {
            width: column.width
            theme: root.theme
            visible: root.panel.showsSections
        }
        MenuSection {
            objectName: "menuOptionsSection"
            width: column.width
            theme: root.theme
            visible: root.panel.showsSections
            title: qsTr("OPCIONES")
            systemImage: "slider.horizontal.3"
            isOpen: root.panel.optionsOpen
            onIsOpenEdited: value => root.panel.optionsOpen = value

            MenuToggleRow {
                objectName: "menuTrackpadRow"
                width: column.width
                theme: root.theme
                accent: root.panel.accentColor
                title: qsTr("Bloquear trackpad")
                systemImage: "hand.point.up.left"
                isOn: root.blocker.blockTrackpad
                onIsOnEdited: value => root.blocker.blockTrackpad = value
            }
            MenuToggleRow {
                objectName: "menuSoundRow"
                width: column.width
                theme: root.theme
                accent: root.panel.accentColor
                title: qsTr("Sonido de teclas")
                systemImage: "speaker.wave.2"
                isOn: root.blocker.keySoundEnabled
                onIsOnEdited: value => root.blocker.keySoundEnabled = value
            }
            MenuControlRow {
                objectName: "menuSoundTypeRow"
                width: column.width
                theme: root.theme
                visible: root.panel.showsSoundRows
                title: qsTr("Tipo de sonido")
                systemImage: "music.note"
                MenuPicker {
                    objectName: "soundPicker"
                    theme: root.theme
                    accent: root.panel.accentColor
                    surface: root.panel.backgroundColor
                    label: qsTr("Tipo de sonido")
                    model: root.panel.soundChoices
                    currentIndex: root.panel.soundIndex
                    onPicked: raw => root.blocker.selectedKeySound = raw
                }
            }
            MenuControlRow {
                objectName: "menuVolumeRow"
                width: column.width
                theme: root.theme
                visible: root.panel.showsSoundRows
                title: qsTr("Volumen")
                systemImage: "speaker.wave.1"
                MenuSlider {
                    objectName: "volumeSlider"
                    theme: root.theme
                    accent: root.panel.accentColor
                    value: root.blocker.keySoundVolume
                    onMoved: root.blocker.keySoundVolume = value
                }
            }
        }

        MenuDivider {
            width: column.width
            theme: root.theme
            visible: root.panel.showsSections
        }
        MenuSection {
            objectName: "menuAppearanceSection"
            width: column.width
            theme: root.theme
            visible: root.panel.showsSections
            title: qsTr("APARIENCIA")
            systemImage: "paintpalette"
            isOpen: root.panel.appearanceOpen
            onIsOpenEdited: value => root.panel.appearanceOpen = value

            MenuControlRow {
                objectName: "menuChassisRow"
                width: column.width
                theme: root.theme
                title: qsTr("Color del Mac")
                systemImage: "laptopcomputer"
                MenuPicker {
                    objectName: "chassisPicker"
                    theme: root.theme
                    accent: root.panel.accentColor
                    surface: root.panel.backgroundColor
                    label: qsTr("Color del Mac")
                    model: root.theme.chassisChoices
                    currentIndex: root.panel.chassisIndex
                    onPicked: raw => root.theme.chassisColorRaw = raw
                }
            }
            MenuControlRow {
                objectName: "menuKeyStyleRow"
                width: column.width
                theme: root.theme
                title: qsTr("Teclas")
                systemImage: "keyboard"
                MenuPicker {
                    objectName: "keyStylePicker"
                    theme: root.theme
                    accent: root.panel.accentColor
                    surface: root.panel.backgroundColor
                    label: qsTr("Teclas")
                    model: root.theme.keyboardStyleChoices
                    currentIndex: root.panel.keyboardStyleIndex
                    onPicked: raw => root.theme.keyboardStyleRaw = raw
                }
            }
        }

        MenuDivider {
            visible: root.panel.showsActionGroup
            width: column.width
            theme: root.theme
        }
        Column {
            visible: root.panel.showsActionGroup
            width: column.width
            topPadding: 3
            bottomPadding: 3
            spacing: 0
            MenuActionRow {
                objectName: "menuReviewRow"
                visible: root.panel.showsReviewRow
                width: column.width
                theme: root.theme
                title: qsTr("Evaluar Pulcro")
                systemImage: "star.fill"
                tint: root.theme.yellow
                onClicked: root.panel.requestReview()
            }
            MenuActionRow {
                objectName: "menuUpdateRow"
                width: column.width
                theme: root.theme
                visible: root.panel.showsUpdateRow
                enabled: root.panel.canCheckForUpdates
                title: qsTr("Buscar actualizaciones…")
                systemImage: "arrow.down.circle"
                tint: root.theme.secondaryLabel
                onClicked: root.updater.checkForUpdates()
            }
        }
        MenuDivider {
            width: column.width
            theme: root.theme
        }
        MenuQuitRow {
            objectName: "menuQuitRow"
            width: column.width
            theme: root.theme
        }
    }
}
