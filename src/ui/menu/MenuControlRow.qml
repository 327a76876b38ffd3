import QtQuick
import QtQuick.Layouts
import Pulcro

// A row hosting one control at its own ideal size. Only the control reacts to the pointer,
// unless the row is made clickable (a toggle row), when a click outside the control reports
// rowClicked.
Item {
    id: root
    property string title
    property string systemImage
    property bool isActive: false
    property var theme
    property color accent: root.theme.blue
    // The hosted control; its own label is not shown.
    default property alias control: slot.data
    property bool rowClickable: false

    signal rowClicked

    property string rowKind: "control"

    implicitWidth: 290
    implicitHeight: layout.implicitHeight + 10
    // A clickable row (a switch's) is one control for the keyboard and assistive technology.
    activeFocusOnTab: root.rowClickable
    Keys.onSpacePressed: if (root.rowClickable)
        root.rowClicked()
    Keys.onReturnPressed: if (root.rowClickable)
        root.rowClicked()
    Keys.onEnterPressed: if (root.rowClickable)
        root.rowClicked()
    FocusRing {
        target: root
        ink: root.theme.menuFocusRingColor
        gap: -2
        targetRadius: 3
    }

    MouseArea {
        objectName: "rowHitArea"
        anchors.fill: parent
        enabled: root.rowClickable
        onClicked: root.rowClicked()
    }

    RowLayout {
        id: layout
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
                color: root.isActive ? root.accent : root.theme.secondaryLabel
            }
        }
        // The title gives way (elides) before the control is squeezed.
        Text {
            id: label
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            text: root.title
            font.pixelSize: 11
            color: root.theme.label
            elide: Text.ElideRight
        }
        Item {
            Layout.preferredWidth: 8
        }
        Item {
            id: slot
            readonly property Item hosted: children.length > 0 ? children[0] : null
            Layout.preferredWidth: hosted ? hosted.implicitWidth : 0
            Layout.preferredHeight: hosted ? hosted.implicitHeight : 0
            Layout.minimumWidth: Layout.preferredWidth
            Layout.maximumWidth: Layout.preferredWidth
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
