import QtQuick
import Pulcro

// A link of the about window: underlined text in the link colour, read as a link; Space,
// Return or a click follows it.
Item {
    id: link
    required property var theme
    property alias text: label.text
    signal clicked

    implicitWidth: label.implicitWidth + 8
    implicitHeight: label.implicitHeight + 6
    activeFocusOnTab: true
    Accessible.role: Accessible.Link
    Accessible.name: link.text
    Accessible.focusable: true
    Accessible.focused: link.activeFocus
    Accessible.ignored: !link.visible
    Accessible.onPressAction: link.clicked()
    Keys.onReturnPressed: link.clicked()
    Keys.onEnterPressed: link.clicked()
    Keys.onSpacePressed: link.clicked()

    Text {
        id: label
        objectName: link.objectName + "Text"
        anchors.centerIn: parent
        font.pixelSize: 13
        font.underline: true
        color: link.theme.linkColor
    }
    TapHandler {
        onTapped: link.clicked()
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    FocusRing {
        target: link
        ink: link.theme.menuFocusRingColor
        targetRadius: 4
    }
}
