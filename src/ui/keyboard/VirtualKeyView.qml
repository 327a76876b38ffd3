import QtQuick
import Pulcro

// One key of the drawn keyboard; everything it shows comes from its VirtualKeyItem.
Item {
    id: root
    required property var key

    readonly property int changeDuration: 250
    property color faceTop: key.faceColor
    property color faceBottom: key.faceBottomColor
    property color legend: key.legendColor
    property color secondaryLegend: key.secondaryLegendColor
    property color border: key.borderColor
    property color shadow: key.shadowColor

    Behavior on faceTop  {
        ColorAnimation {
            duration: root.changeDuration
            easing.type: Easing.InOutQuad
        }
    }
    Behavior on faceBottom  {
        ColorAnimation {
            duration: root.changeDuration
            easing.type: Easing.InOutQuad
        }
    }
    Behavior on legend  {
        ColorAnimation {
            duration: root.changeDuration
            easing.type: Easing.InOutQuad
        }
    }
    Behavior on secondaryLegend  {
        ColorAnimation {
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
    Behavior on opacity  {
        NumberAnimation {
            duration: root.changeDuration
            easing.type: Easing.InOutQuad
        }
    }

    objectName: "key" + key.keyCode
    x: key.x
    y: key.y
    width: key.width
    height: key.height
    opacity: key.keyOpacity

    SoftShadow {
        anchors.fill: face
        color: root.shadow
        radius: face.radius
        blur: root.key.shadowRadius
        offsetY: root.key.shadowOffsetY
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: 4.5
        gradient: Gradient {
            GradientStop {
                position: 0
                color: root.faceTop
            }
            GradientStop {
                position: 1
                color: root.faceBottom
            }
        }
        border.width: 0.5
        border.color: root.border
    }

    // Only the legend of the key's kind is built.
    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (root.key.displayKind) {
            case "letter":
                return letterLegend;
            case "text":
                return textLegend;
            case "symbol":
                return symbolLegend;
            case "textWithSecondary":
                return twoLineLegend;
            default:
                return null;
            }
        }
    }

    Component {
        id: letterLegend
        Item {
            Text {
                anchors.centerIn: parent
                text: root.key.primary
                color: root.legend
                font.pixelSize: root.key.letterSize
                font.weight: Font.Medium
                textFormat: Text.PlainText
            }
        }
    }

    Component {
        id: textLegend
        Item {
            Text {
                anchors.centerIn: parent
                text: root.key.primary
                color: root.legend
                opacity: root.key.textOpacity
                font.pixelSize: root.key.textSize
                horizontalAlignment: Text.AlignHCenter
                lineHeight: 0.95
                textFormat: Text.PlainText
            }
        }
    }

    Component {
        id: symbolLegend
        Item {
            Symbol {
                anchors.centerIn: parent
                name: root.key.primary
                size: root.key.symbolSize
                color: root.legend
                opacity: root.key.symbolOpacity
            }
        }
    }

    Component {
        id: twoLineLegend
        Item {
            Text {
                x: 4
                y: 3
                text: root.key.secondary
                color: root.secondaryLegend
                font.pixelSize: root.key.secondarySize
                textFormat: Text.PlainText
            }
            Text {
                x: 4
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 3
                text: root.key.primary
                color: root.legend
                font.pixelSize: root.key.primarySize
                font.weight: Font.Medium
                textFormat: Text.PlainText
            }
        }
    }

    Loader {
        objectName: "badge"
        active: root.key.showsBadge
        visible: active
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 2.5
        anchors.rightMargin: 2.5
        sourceComponent: Symbol {
            name: "bolt.fill"
            size: 5.5
            color: root.key.badgeColor
        }
    }
}
