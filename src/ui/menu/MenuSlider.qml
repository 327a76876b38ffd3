import QtQuick
import QtQuick.Controls
import Pulcro

// The small continuous slider of a control row, 110 wide, from 0 to 1.
Slider {
    id: root
    property var theme
    property color accent: root.theme.blue

    from: 0
    to: 1
    stepSize: 0
    focusPolicy: Qt.TabFocus
    Accessible.ignored: !visible
    FocusRing {
        target: root
        ink: root.theme.menuFocusRingColor
        targetRadius: 4
    }
    implicitWidth: 110
    implicitHeight: 16
    padding: 0

    background: Item {
        x: root.leftPadding
        y: root.topPadding + (root.availableHeight - height) / 2
        width: root.availableWidth
        height: 3
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: root.theme.tertiaryLabel
        }
        Rectangle {
            width: root.visualPosition * parent.width
            height: parent.height
            radius: height / 2
            color: root.accent
        }
    }
    handle: Rectangle {
        x: root.leftPadding + root.visualPosition * (root.availableWidth - width)
        y: root.topPadding + (root.availableHeight - height) / 2
        width: 12
        height: 12
        radius: 6
        color: "white"
        border.width: 0.5
        border.color: root.theme.tertiaryLabel
    }
}
