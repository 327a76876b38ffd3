import QtQuick
import Pulcro

// One key of the top row on the detection page: green with a glow once detected, grey before.
Item {
    id: tile
    required property int keyCode
    required property string legendKind
    required property string legend
    required property bool detected
    required property color fillColor
    required property color borderColor
    required property color glowColor
    required property real glowRadius
    required property color legendColor

    width: 36
    height: 30

    SoftShadow {
        anchors.fill: face
        radius: face.radius
        blur: tile.glowRadius
        color: tile.glowColor
        Behavior on color  {
            ColorAnimation {
                duration: 250
                easing.type: Easing.InOutQuad
            }
        }
    }
    Rectangle {
        id: face
        anchors.fill: parent
        radius: 6
        color: tile.fillColor
        border.width: 0.5
        border.color: tile.borderColor
        Behavior on color  {
            ColorAnimation {
                duration: 250
                easing.type: Easing.InOutQuad
            }
        }
        Behavior on border.color  {
            ColorAnimation {
                duration: 250
                easing.type: Easing.InOutQuad
            }
        }
    }
    Text {
        visible: tile.legendKind === "text"
        anchors.fill: parent
        anchors.margins: 2
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: tile.legend
        font.pixelSize: 9
        font.weight: Font.Medium
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 5
        maximumLineCount: 1
        color: tile.legendColor
        Behavior on color  {
            ColorAnimation {
                duration: 250
                easing.type: Easing.InOutQuad
            }
        }
    }
    Symbol {
        visible: tile.legendKind === "symbol"
        anchors.centerIn: parent
        name: tile.legend
        size: 11
        color: tile.legendColor
        Behavior on color  {
            ColorAnimation {
                duration: 250
                easing.type: Easing.InOutQuad
            }
        }
    }
}
