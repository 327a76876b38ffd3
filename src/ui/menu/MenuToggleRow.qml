import QtQuick
import QtQuick.Controls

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
    onRowClicked: root.isOnEdited(!root.isOn)

    Switch {
        id: toggleSwitch
        objectName: "rowSwitch"
        focusPolicy: Qt.NoFocus
        checked: root.isOn
        onToggled: {
            const wanted = checked;
            checked = Qt.binding(() => root.isOn);
            root.isOnEdited(wanted);
        }
        // The smallest switch: 26 × 15.
        implicitWidth: 26
        implicitHeight: 15
        indicator: Rectangle {
            implicitWidth: 26
            implicitHeight: 15
            radius: height / 2
            color: toggleSwitch.checked ? root.accent : root.theme.tertiaryLabel
            Rectangle {
                x: toggleSwitch.checked ? parent.width - width - 1.5 : 1.5
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                radius: 6
                color: "white"
                Behavior on x  {
                    NumberAnimation {
                        duration: 120
                    }
                }
            }
        }
        contentItem: Item {
        }
        background: Item {
        }
    }
}
