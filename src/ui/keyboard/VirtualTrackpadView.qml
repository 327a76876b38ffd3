import QtQuick
import Pulcro

// The drawn trackpad; its look comes from the VirtualTrackpadModel.
Item {
    id: root
    required property var model

    readonly property int changeDuration: 300
    readonly property real cornerRadius: 9
    property real glowOpacity: model.glowOpacity
    property color border: model.borderColor
    property color shadow: model.shadowColor
    property color iconColor: model.iconColor
    property color captionColor: model.captionColor

    Behavior on glowOpacity  {
        NumberAnimation {
            duration: root.changeDuration
            easing.type: Easing.InOutQuad
        }
    }
    Behavior on border  {
        ColorAnimation {
            duration: root.changeDuration
            easing.type: Easing.InOutQuad
        }
    }
    Behavior on shadow  {
        ColorAnimation {
            duration: root.changeDuration
            easing.type: Easing.InOutQuad
        }
    }
    Behavior on iconColor  {
        ColorAnimation {
            duration: root.changeDuration
            easing.type: Easing.InOutQuad
        }
    }
    Behavior on captionColor  {
        ColorAnimation {
            duration: root.changeDuration
            easing.type: Easing.InOutQuad
        }
    }

    SoftShadow {
        anchors.fill: parent
        color: root.shadow
        radius: root.cornerRadius
        blur: root.model.shadowRadius
    }

    Rectangle {
        objectName: "trackpadSurface"
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.model.surfaceColor
    }

    // The glow is read from its file the first time it shows, and Qt Quick Shapes with it: a
    // start, with the trackpad at rest, loads neither.
    Loader {
        anchors.fill: parent
        opacity: root.glowOpacity
        visible: opacity > 0
        active: visible
        Component.onCompleted: setSource(Qt.resolvedUrl("TrackpadGlow.qml"), {
                "view": root
            })
    }

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: "transparent"
        border.width: 0.75
        border.color: root.border
    }

    Column {
        anchors.centerIn: parent
        spacing: 6
        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.model.iconName
            size: 20
            color: root.iconColor
        }
        Text {
            objectName: "trackpadCaption"
            anchors.horizontalCenter: parent.horizontalCenter
            // A long caption (a translation, a small pad) wraps inside the pad.
            width: Math.min(implicitWidth, root.width - 12)
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            text: root.model.caption
            color: root.captionColor
            font.pixelSize: 11
            font.weight: Font.Medium
            textFormat: Text.PlainText
        }
    }
}
