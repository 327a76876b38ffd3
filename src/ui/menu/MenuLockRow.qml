import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pulcro

// The large lock/unlock row. The whole row, margins included, is the button. Its title,
// pictogram and tint come from the panel's model.
AbstractButton {
    id: root
    property var theme
    property string title
    property string symbol
    property color tint

    readonly property string rowKind: "lock"

    implicitWidth: 290
    implicitHeight: content.implicitHeight + 22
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

    background: Rectangle {
        color: root.tint
        opacity: root.pressed ? 0.16 : 0.08
    }

    contentItem: Item {
        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            anchors.topMargin: 11
            anchors.bottomMargin: 11
            spacing: 10
            Item {
                implicitWidth: 22
                implicitHeight: icon.implicitHeight
                Symbol {
                    id: icon
                    anchors.centerIn: parent
                    name: root.symbol
                    size: 15
                    color: root.tint
                }
            }
            Text {
                text: root.title
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: root.theme.label
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }
}
