import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pulcro

// A one-shot action. The whole row, margins included, is the button; a disabled row ignores
// clicks.
AbstractButton {
    id: root
    property string title
    property string systemImage
    property color tint
    property var theme

    readonly property string rowKind: "action"

    implicitWidth: 290
    implicitHeight: content.implicitHeight + 10
    focusPolicy: Qt.TabFocus
    Accessible.ignored: !visible
    text: root.title
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    FocusRing {
        target: root
        ink: root.theme.menuFocusRingColor
        gap: -2
        targetRadius: 3
    }
    opacity: enabled ? 1 : 0.45

    background: Rectangle {
        color: root.theme.label
        opacity: root.pressed ? 0.08 : 0
    }

    contentItem: Item {
        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            anchors.topMargin: 5
            anchors.bottomMargin: 5
            spacing: 10
            Item {
                implicitWidth: 20
                implicitHeight: Math.max(icon.implicitHeight, label.implicitHeight)
                Symbol {
                    id: icon
                    anchors.centerIn: parent
                    name: root.systemImage
                    size: 13
                    color: root.tint
                }
            }
            Text {
                id: label
                text: root.title
                font.pixelSize: 11
                color: root.theme.label
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }
}
