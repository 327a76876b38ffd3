import QtQuick
import Pulcro

// A button without chrome: a symbol (before or after) and a text in one colour.
Item {
    id: root
    property string text
    property string leadingSymbol
    property string trailingSymbol
    property real fontSize: 13
    property color color: "white"
    property real symbolSpacing: 3
    signal clicked

    implicitWidth: content.implicitWidth
    implicitHeight: Math.max(content.implicitHeight, 24)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.onPressAction: root.clicked()
    Accessible.ignored: !visible
    Keys.onSpacePressed: root.clicked()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    FocusRing {
        target: root
        ink: "white"
        gap: 3
        targetRadius: 4
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: root.symbolSpacing
        opacity: mouse.pressed ? 0.6 : 1
        Symbol {
            visible: root.leadingSymbol.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: root.leadingSymbol
            size: root.fontSize
            color: root.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font.pixelSize: root.fontSize
            color: root.color
        }
        Symbol {
            visible: root.trailingSymbol.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: root.trailingSymbol
            size: root.fontSize
            color: root.color
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
