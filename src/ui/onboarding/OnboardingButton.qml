import QtQuick
import Pulcro

// A prominent filled button of large size in a tint: the text with a symbol before it
// (`leadingSymbol`) or after it (`trailingSymbol`). Dimmed and inert while disabled.
Item {
    id: root
    property string text
    property string leadingSymbol
    property string trailingSymbol
    property color tint
    property real minimumWidth: 0
    property real symbolSpacing: 6
    signal clicked

    implicitHeight: 32
    implicitWidth: Math.max(root.minimumWidth, content.implicitWidth + 32)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.ignored: !visible
    Keys.onSpacePressed: if (root.enabled)
        root.clicked()
    Keys.onReturnPressed: if (root.enabled)
        root.clicked()
    Keys.onEnterPressed: if (root.enabled)
        root.clicked()
    Accessible.onPressAction: if (root.enabled)
        root.clicked()

    FocusRing {
        target: root
        ink: "white"
        targetRadius: 8
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.enabled ? root.tint : Qt.rgba(1, 1, 1, 0.12)
        opacity: mouse.pressed ? 0.8 : 1
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "white"
            opacity: mouse.containsMouse && root.enabled && !mouse.pressed ? 0.08 : 0
        }
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: root.symbolSpacing
        Symbol {
            visible: root.leadingSymbol.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: root.leadingSymbol
            size: 13
            color: label.color
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font.pixelSize: 13
            font.weight: Font.Medium
            color: root.enabled ? "white" : Qt.rgba(1, 1, 1, 0.35)
        }
        Symbol {
            visible: root.trailingSymbol.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: root.trailingSymbol
            size: 13
            color: label.color
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
