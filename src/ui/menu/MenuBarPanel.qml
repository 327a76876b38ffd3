import QtQuick
import QtQuick.Window
import Pulcro

// The window the tray item opens: frameless, 290 wide, as tall as the panel, kept above
// other windows. The tray item hides it when the focus moves to another window.
Window {
    id: window
    required property var blocker
    required property var settings
    required property var theme
    required property var panel
    property var updater: null

    readonly property alias content: content

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    title: "Pulcro"
    width: 290
    minimumWidth: 290
    maximumWidth: 290
    height: content.implicitHeight
    minimumHeight: content.implicitHeight
    maximumHeight: content.implicitHeight
    color: content.color

    onVisibleChanged: visible ? content.shown() : content.hidden()

    MenuBarContentView {
        id: content
        objectName: "menuBarContentView"
        anchors.fill: parent
        blocker: window.blocker
        settings: window.settings
        theme: window.theme
        panel: window.panel
        updater: window.updater
        // Keys go to the panel from its first frame: Tab reaches its rows, Escape closes it.
        focus: true
        Keys.onEscapePressed: window.hide()
    }

    // A thin edge, since the window manager draws no frame around the panel.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: window.theme.tertiaryLabel
        opacity: 0.6
    }
}
