import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pulcro

// A collapsible group of rows. The whole header, margins included, opens or closes it; the
// chevron turns and the rows fade and slide in from the top over 0.18 s.
Column {
    id: root
    property string title
    property string systemImage
    property bool isOpen: false
    property var theme
    // The rows shown while open.
    default property alias content: rows.data

    // Asks for the open state to become `value`; the owner stores it and sets isOpen.
    signal isOpenEdited(bool value)

    readonly property string rowKind: "section"
    readonly property alias headerButton: header
    readonly property bool contentShown: holder.visible

    width: 290
    spacing: 0

    AbstractButton {
        id: header
        objectName: "sectionHeader"
        width: root.width
        implicitHeight: headerRow.implicitHeight + 14
        focusPolicy: Qt.TabFocus
        text: root.title
        Accessible.role: Accessible.Button
        Accessible.checkable: true
        Accessible.checked: root.isOpen
        Accessible.description: root.isOpen ? qsTr("Abierta") : qsTr("Cerrada")
        Accessible.ignored: !visible
        Keys.onReturnPressed: root.isOpenEdited(!root.isOpen)
        Keys.onEnterPressed: root.isOpenEdited(!root.isOpen)
        Keys.onRightPressed: if (!root.isOpen)
            root.isOpenEdited(true)
        Keys.onLeftPressed: if (root.isOpen)
            root.isOpenEdited(false)
        onClicked: root.isOpenEdited(!root.isOpen)
        FocusRing {
            target: header
            ink: root.theme.menuFocusRingColor
            gap: -2
            targetRadius: 3
        }

        background: Item {
        }
        contentItem: Item {
            RowLayout {
                id: headerRow
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                anchors.topMargin: 7
                anchors.bottomMargin: 7
                spacing: 8
                Item {
                    implicitWidth: 16
                    implicitHeight: Math.max(icon.implicitHeight, label.implicitHeight)
                    Symbol {
                        id: icon
                        anchors.centerIn: parent
                        name: root.systemImage
                        size: 11
                        color: root.theme.secondaryLabel
                    }
                }
                Text {
                    id: label
                    text: root.title
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    color: root.theme.secondaryLabel
                }
                Item {
                    Layout.fillWidth: true
                }
                Symbol {
                    objectName: "sectionChevron"
                    name: "chevron.right"
                    size: 9
                    color: root.theme.tertiaryLabel
                    rotation: root.isOpen ? 90 : 0
                    Behavior on rotation  {
                        NumberAnimation {
                            duration: 180
                            easing.type: Easing.InOutQuad
                        }
                    }
                }
            }
        }
    }

    // Clips the rows while they slide; its height follows the open state with the same curve.
    Item {
        id: holder
        width: root.width
        clip: true
        height: root.isOpen ? rows.implicitHeight + 4 : 0
        visible: height > 0
        Behavior on height  {
            NumberAnimation {
                duration: 180
                easing.type: Easing.InOutQuad
            }
        }

        Column {
            id: rows
            width: root.width
            spacing: 0
            y: root.isOpen ? 0 : -implicitHeight
            opacity: root.isOpen ? 1 : 0
            Behavior on y  {
                NumberAnimation {
                    duration: 180
                    easing.type: Easing.InOutQuad
                }
            }
            Behavior on opacity  {
                NumberAnimation {
                    duration: 180
                    easing.type: Easing.InOutQuad
                }
            }
        }
    }
}
