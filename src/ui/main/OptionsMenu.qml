pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pulcro

// The options menu of the main window: switches, inline pickers, the volume slider and actions,
// in their fixed order; which of them show comes from the view model.
Popup {
    id: menu
    required property var viewModel
    readonly property var blocker: viewModel.blocker
    readonly property var theme: viewModel.palette
    readonly property int rowHeight: 22
    property string openPicker: ""

    onClosed: openPicker = ""
    // The keyboard starts on the first entry; the arrows then move through the entries.
    onOpened: content.firstEntry().forceActiveFocus(Qt.TabFocusReason)

    width: 300
    height: Math.min(content.implicitHeight + topPadding + bottomPadding, (parent && parent.Window.window ? parent.Window.height : 520) - 70)
    padding: 5
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    background: Rectangle {
        radius: 8
        color: menu.theme.menuBackgroundColor
        border.width: 0.5
        border.color: menu.theme.menuBorderColor
    }

    component RowLabel: Row {
        property string symbol
        property string title
        property color ink: menu.theme.label
        spacing: 7
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            name: parent.symbol
            size: 12
            color: parent.ink
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: parent.title
            color: parent.ink
            font.pixelSize: 13
            textFormat: Text.PlainText
        }
    }

    component ToggleRow: Item {
        id: toggleRow
        property alias symbol: label.symbol
        property alias title: label.title
        property bool checked
        signal toggled(bool on)
        width: parent ? parent.width : 0
        height: menu.rowHeight + 4
        activeFocusOnTab: true
        Accessible.role: Accessible.CheckBox
        Accessible.name: toggleRow.title
        Accessible.checkable: true
        Accessible.checked: toggleRow.checked
        Accessible.onToggleAction: toggleRow.toggled(!toggleRow.checked)
        Accessible.onPressAction: toggleRow.toggled(!toggleRow.checked)
        Accessible.ignored: !visible
        Keys.onSpacePressed: toggleRow.toggled(!toggleRow.checked)
        Keys.onReturnPressed: toggleRow.toggled(!toggleRow.checked)
        Keys.onEnterPressed: toggleRow.toggled(!toggleRow.checked)
        // The whole row is the switch.
        MouseArea {
            objectName: "rowHitArea"
            anchors.fill: parent
            onClicked: toggleRow.toggled(!toggleRow.checked)
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: menu.theme.menuHighlightColor
            visible: toggleRow.activeFocus
        }
        FocusRing {
            target: toggleRow
            ink: menu.theme.menuFocusRingColor
            gap: -1
            targetRadius: 4
        }
        RowLabel {
            id: label
            x: 8
            anchors.verticalCenter: parent.verticalCenter
        }
        MiniSwitch {
            objectName: "switch"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            checkedColor: menu.theme.accentColor
            uncheckedColor: menu.theme.tertiaryLabel
            checked: toggleRow.checked
            onToggled: toggleRow.toggled(checked)
        }
    }

    // An inline picker's title row: shows the current choice; a click opens or closes the choices
    // below it (one picker open at a time keeps the menu inside the window).
    component PickerRow: ItemDelegate {
        id: picker
        focusPolicy: Qt.TabFocus
        Keys.onReturnPressed: picker.clicked()
        Keys.onEnterPressed: picker.clicked()
        FocusRing {
            target: picker
            ink: menu.theme.menuFocusRingColor
            gap: -1
            targetRadius: 4
        }
        property alias symbol: label.symbol
        property alias title: label.title
        property string current
        property string key
        readonly property bool open: menu.openPicker === key
        text: picker.title
        Accessible.role: Accessible.ButtonDropDown
        Accessible.description: picker.current
        Accessible.ignored: !visible
        Keys.onRightPressed: menu.openPicker = key
        Keys.onLeftPressed: menu.openPicker = ""
        width: parent ? parent.width : 0
        height: menu.rowHeight
        // The label takes the row's whole height: its line is taller than the style's padded box.
        topPadding: 0
        bottomPadding: 0
        leftPadding: 8
        rightPadding: 8
        onClicked: menu.openPicker = open ? "" : key
        background: Rectangle {
            radius: 4
            color: picker.hovered || picker.activeFocus ? menu.theme.menuHighlightColor : "transparent"
        }
        contentItem: Item {
            RowLabel {
                id: label
                anchors.verticalCenter: parent.verticalCenter
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: picker.current
                    color: menu.theme.secondaryLabel
                    font.pixelSize: 12
                    textFormat: Text.PlainText
                }
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.right"
                    size: 9
                    rotation: picker.open ? 90 : 0
                    color: menu.theme.tertiaryLabel
                    Behavior on rotation  {
                        NumberAnimation {
                            duration: 180
                        }
                    }
                }
            }
        }
    }

    component ChoiceRow: ItemDelegate {
        id: choice
        focusPolicy: Qt.TabFocus
        Keys.onReturnPressed: choice.clicked()
        Keys.onEnterPressed: choice.clicked()
        FocusRing {
            target: choice
            ink: menu.theme.menuFocusRingColor
            gap: -1
            targetRadius: 4
        }
        property string title
        property bool selected
        text: choice.title
        Accessible.role: Accessible.RadioButton
        Accessible.checkable: true
        Accessible.checked: choice.selected
        Accessible.ignored: !visible
        width: parent ? parent.width : 0
        height: menu.rowHeight
        // The label takes the row's whole height: its line is taller than the style's padded box.
        topPadding: 0
        bottomPadding: 0
        leftPadding: 31
        background: Rectangle {
            radius: 4
            color: choice.hovered || choice.activeFocus ? menu.theme.menuHighlightColor : "transparent"
        }
        contentItem: Item {
            Symbol {
                x: -18
                anchors.verticalCenter: parent.verticalCenter
                visible: choice.selected
                name: "checkmark"
                size: 11
                color: menu.theme.label
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: choice.title
                color: menu.theme.label
                font.pixelSize: 13
                textFormat: Text.PlainText
            }
        }
    }

    component ActionRow: ItemDelegate {
        id: action
        focusPolicy: Qt.TabFocus
        Keys.onReturnPressed: action.clicked()
        Keys.onEnterPressed: action.clicked()
        FocusRing {
            target: action
            ink: menu.theme.menuFocusRingColor
            gap: -1
            targetRadius: 4
        }
        property alias symbol: label.symbol
        property alias title: label.title
        property bool destructive: false
        text: action.title
        width: parent ? parent.width : 0
        height: menu.rowHeight
        // The label takes the row's whole height: its line is taller than the style's padded box.
        topPadding: 0
        bottomPadding: 0
        leftPadding: 8
        background: Rectangle {
            radius: 4
            color: action.hovered || action.activeFocus ? menu.theme.menuHighlightColor : "transparent"
        }
        contentItem: RowLabel {
            id: label
            ink: action.destructive ? menu.theme.red : menu.theme.label
        }
    }

    component SeparatorRow: Item {
        width: parent ? parent.width : 0
        height: 9
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            x: 8
            width: parent.width - 16
            height: 1
            color: menu.theme.separatorColor
        }
    }

    contentItem: Flickable {
        clip: true
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {
        }

        Column {
            id: content
            objectName: "optionsMenuContent"
            width: parent.width

            function firstEntry() {
                return content.nextItemInFocusChain(true);
            }
            // Up and Down move through the entries (the slider keeps Left and Right).
            Keys.onUpPressed: event => {
                const item = content.Window.activeFocusItem;
                if (item)
                    item.nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason);
            }
            Keys.onDownPressed: event => {
                const item = content.Window.activeFocusItem;
                if (item)
                    item.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason);
            }

            ToggleRow {
                objectName: "menuBlockTrackpad"
                symbol: "hand.point.up.left"
                title: qsTr("Bloquear trackpad")
                checked: menu.blocker.blockTrackpad
                onToggled: on => menu.blocker.blockTrackpad = on
            }
            ToggleRow {
                objectName: "menuKeySound"
                symbol: "speaker.wave.2"
                title: qsTr("Sonido de teclas")
                checked: menu.blocker.keySoundEnabled
                onToggled: on => menu.blocker.keySoundEnabled = on
            }
            PickerRow {
                objectName: "menuKeySoundType"
                visible: menu.viewModel.showsSoundOptions
                key: "sound"
                symbol: "music.note"
                title: qsTr("Tipo de sonido")
                current: menu.viewModel.selectedKeySoundName
            }
            Repeater {
                model: menu.viewModel.showsSoundOptions && menu.openPicker === "sound" ? menu.viewModel.keySoundChoices : []
                ChoiceRow {
                    required property var modelData
                    objectName: "choice_" + modelData.raw
                    title: modelData.displayName
                    selected: menu.blocker.selectedKeySound === modelData.raw
                    onClicked: menu.blocker.selectedKeySound = modelData.raw
                }
            }
            Item {
                objectName: "menuVolume"
                visible: menu.viewModel.showsSoundOptions
                width: parent.width
                height: menu.rowHeight + 4
                RowLabel {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "speaker.wave.1"
                    title: qsTr("Volumen")
                }
                Slider {
                    id: volume
                    objectName: "volumeSlider"
                    Accessible.name: qsTr("Volumen")
                    Accessible.ignored: !visible
                    FocusRing {
                        target: volume
                        ink: menu.theme.menuFocusRingColor
                        targetRadius: 4
                    }
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: 110
                    from: 0
                    to: 1
                    stepSize: 0
                    value: menu.blocker.keySoundVolume
                    onMoved: menu.blocker.keySoundVolume = value
                }
            }
            SeparatorRow {
            }
            PickerRow {
                objectName: "menuChassisColor"
                key: "chassis"
                symbol: "paintpalette"
                title: qsTr("Color del chasis")
                current: menu.theme.selectedChassisName
            }
            Repeater {
                model: menu.openPicker === "chassis" ? menu.theme.chassisChoices : []
                ChoiceRow {
                    required property var modelData
                    objectName: "choice_" + modelData.raw
                    title: modelData.displayName
                    selected: menu.theme.selectedChassisRaw === modelData.raw
                    onClicked: menu.theme.chassisColorRaw = modelData.raw
                }
            }
            PickerRow {
                objectName: "menuKeyboardStyle"
                key: "style"
                symbol: "keyboard"
                title: qsTr("Teclas")
                current: menu.theme.keyboardStyleName
            }
            Repeater {
                model: menu.openPicker === "style" ? menu.theme.keyboardStyleChoices : []
                ChoiceRow {
                    required property var modelData
                    objectName: "choice_" + modelData.raw
                    title: modelData.displayName
                    selected: menu.theme.keyboardStyleRaw === modelData.raw
                    onClicked: menu.theme.keyboardStyleRaw = modelData.raw
                }
            }
            PickerRow {
                objectName: "menuKeyboardLayout"
                key: "layout"
                symbol: "keyboard"
                title: qsTr("Teclado")
                current: menu.viewModel.keyboardLayoutName
            }
            Repeater {
                model: menu.openPicker === "layout" ? menu.viewModel.keyboardLayoutChoices : []
                ChoiceRow {
                    required property var modelData
                    objectName: "choice_layout_" + modelData.raw
                    title: modelData.displayName
                    selected: menu.viewModel.keyboardLayoutRaw === modelData.raw
                    onClicked: menu.viewModel.keyboardLayoutRaw = modelData.raw
                }
            }
            PickerRow {
                objectName: "menuLockMode"
                visible: menu.viewModel.showsLockModeChoice
                key: "lockMode"
                symbol: "lock"
                title: qsTr("Bloqueo")
                current: menu.viewModel.lockModeName
            }
            Repeater {
                model: menu.viewModel.showsLockModeChoice && menu.openPicker === "lockMode" ? menu.viewModel.lockModeChoices : []
                ChoiceRow {
                    required property var modelData
                    objectName: "choice_lockMode_" + modelData.raw
                    title: modelData.displayName
                    selected: menu.viewModel.lockModeRaw === modelData.raw
                    onClicked: menu.viewModel.lockModeRaw = modelData.raw
                }
            }
            SeparatorRow {
                objectName: "menuResetSeparator"
                visible: menu.viewModel.showsResetProgress
            }
            ActionRow {
                objectName: "menuResetProgress"
                visible: menu.viewModel.showsResetProgress
                symbol: "arrow.counterclockwise"
                title: qsTr("Reiniciar progreso")
                destructive: true
                onClicked: {
                    menu.viewModel.resetProgress();
                    menu.close();
                }
            }
            SeparatorRow {
            }
            ActionRow {
                objectName: "menuShowIntroduction"
                symbol: "questionmark.circle"
                title: qsTr("Ver introducción")
                onClicked: {
                    menu.close();
                    menu.viewModel.showIntroduction();
                }
            }
            ActionRow {
                objectName: "menuRate"
                visible: menu.viewModel.showsReview
                symbol: "star.bubble"
                title: qsTr("Evaluar Pulcro")
                onClicked: {
                    menu.close();
                    menu.viewModel.requestReview();
                }
            }
            ActionRow {
                objectName: "menuAccessibilitySettings"
                visible: menu.viewModel.showsAccessibilitySettings
                symbol: "exclamationmark.shield"
                title: qsTr("Acceso al teclado…")
                onClicked: {
                    menu.close();
                    menu.viewModel.openInputAccessSettings();
                }
            }
            ActionRow {
                objectName: "menuKeyboardSettings"
                visible: menu.viewModel.showsKeyboardSettings
                symbol: "keyboard.badge.ellipsis"
                title: qsTr("Ajustes de Teclado…")
                onClicked: {
                    menu.close();
                    menu.viewModel.openKeyboardSettings();
                }
            }
        }
    }
}
