import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pulcro

// Quits the program: a click anywhere in the row; the hint shows the platform's quit shortcut
// (Ctrl+Q on Linux), which the main window answers from any window of the program.
AbstractButton {
    id: root
    property var theme

    readonly property string rowKind: "quit"
    readonly property string title: qsTr("Salir de Pulcro")
    readonly property string shortcutText: MenuShortcuts.quitText

    implicitWidth: 290
    implicitHeight: content.implicitHeight + 16
    focusPolicy: Qt.TabFocus
    Accessible.ignored: !visible
    text: root.title
    Keys.onReturnPressed: Qt.quit()
    Keys.onEnterPressed: Qt.quit()
    onClicked: Qt.quit()

    FocusRing {
        target: root
        ink: root.theme.menuFocusRingColor
        gap: -2
        targetRadius: 3
    }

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
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            spacing: 10
            Item {
                implicitWidth: 20
                implicitHeight: Math.max(icon.implicitHeight, label.implicitHeight)
                Symbol {
                    id: icon
                    anchors.centerIn: parent
                    name: "power"
                    size: 12
                    color: root.theme.label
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
            Text {
                objectName: "quitHint"
                text: root.shortcutText
                font.pixelSize: 10
                color: root.theme.tertiaryText
            }
        }
    }
}
