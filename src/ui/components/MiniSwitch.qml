import QtQuick
import QtQuick.Controls

// The smallest switch (26 × 15), the same in the tray panel and in the main window's options: a
// capsule in the accent colour while on, in the tertiary label colour while off, with a white
// knob.
Switch {
    id: control
    property color checkedColor
    property color uncheckedColor

    focusPolicy: Qt.NoFocus
    // The row around it is what the keyboard and assistive technology reach.
    Accessible.ignored: true
    implicitWidth: 26
    implicitHeight: 15
    indicator: Rectangle {
        implicitWidth: 26
        implicitHeight: 15
        radius: height / 2
        color: control.checked ? control.checkedColor : control.uncheckedColor
        Rectangle {
            x: control.checked ? parent.width - width - 1.5 : 1.5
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
