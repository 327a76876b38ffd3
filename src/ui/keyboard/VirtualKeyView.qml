import QtQuick
import Pulcro

// One key of the drawn keyboard; everything it shows comes from its VirtualKeyItem. There are
// about eighty of these, so each is kept to a few items: one Text draws the main legend of every
// kind (a symbol is a glyph of the icon font), a second one the shifted character of the number
// row, and the bolt is a glyph too.
Item {
    id: root
    required property var key

    readonly property int changeDuration: 250
    readonly property string kind: key.displayKind
    readonly property bool symbolic: kind === "symbol"
    readonly property bool twoLine: kind === "textWithSecondary"
    property color faceTop: key.faceColor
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
    Behavior on legend  {
        ColorAnimation {
            duration: root.changeDuration
            easing.type: Easing.InOutQuad
        }
    }
    Behavior on secondaryLegend  {
        enabled: root.twoLine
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
            // The bottom is always the top at 0.84, so it follows the one animated colour.
            GradientStop {
                position: 1
                color: Qt.rgba(root.faceTop.r, root.faceTop.g, root.faceTop.b, root.faceTop.a * 0.84)
            }
        }
        border.width: 0.5
        border.color: root.border
    }

    // Centred for letters, words and symbols (on whole pixels, as a centring anchor places it);
    // bottom left under the shifted character for the number row.
    Text {
        visible: root.kind !== "empty"
        x: root.twoLine ? 4 : Math.round((root.width - width) / 2)
        y: root.twoLine ? root.height - 3 - height : Math.round((root.height - height) / 2)
        text: root.symbolic ? SymbolGlyphs.text(root.key.primary) : root.key.primary
        color: root.legend
        opacity: root.symbolic ? root.key.symbolOpacity : root.kind === "text" ? root.key.textOpacity : 1
        rotation: root.symbolic ? SymbolGlyphs.rotation(root.key.primary) : 0
        font.family: root.symbolic ? SymbolGlyphs.fontFamily : Qt.application.font.family
        font.pixelSize: {
            switch (root.kind) {
            case "letter":
                return root.key.letterSize;
            case "text":
                return root.key.textSize;
            case "symbol":
                return Math.max(1, SymbolGlyphs.pixelSize(root.key.primary, root.key.symbolSize));
            default:
                return root.key.primarySize;
            }
        }
        font.weight: root.kind === "letter" || root.twoLine ? Font.Medium : Font.Normal
        horizontalAlignment: Text.AlignHCenter
        lineHeight: root.kind === "text" ? 0.95 : 1
        textFormat: Text.PlainText
    }

    Text {
        visible: root.twoLine
        x: 4
        y: 3
        text: root.key.secondary
        color: root.secondaryLegend
        font.pixelSize: root.key.secondarySize
        textFormat: Text.PlainText
    }

    Text {
        objectName: "badge"
        visible: root.key.showsBadge
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 2.5
        anchors.rightMargin: 2.5
        font.family: SymbolGlyphs.fontFamily
        font.pixelSize: Math.max(1, SymbolGlyphs.pixelSize("bolt.fill", 5.5))
        text: SymbolGlyphs.text("bolt.fill")
        color: root.key.badgeColor
        textFormat: Text.PlainText
    }
}
