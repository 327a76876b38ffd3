import QtQuick
import Pulcro

// A control row with a switch: the icon lights up while on, and a click anywhere on the row
// outside the switch flips it too.
MenuControlRow {
    id: root
    property bool isOn: false

    // Asks for the value to become `value`; the owner stores it and sets isOn.
    signal isOnEdited(bool value)

    rowKind: "toggle"
    readonly property alias toggle: toggleSwitch

    isActive: root.isOn
    rowClickable: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: root.title
    Accessible.checkable: true
    Accessible.checked: root.isOn
    Accessible.onToggleAction: root.isOnEdited(!root.isOn)
    Accessible.onPressAction: root.isOnEdited(!root.isOn)
    Accessible.ignored: !visible
    onRowClicked: root.isOnEdited(!root.isOn)

    MiniSwitch {
        id: toggleSwitch
        objectName: "rowSwitch"
        checkedColor: root.accent
        uncheckedColor: root.theme.tertiaryLabel
        checked: root.isOn
        onToggled: {
            const wanted = checked;
            checked = Qt.binding(() => root.isOn);
            root.isOnEdited(wanted);
        }
    }
}
