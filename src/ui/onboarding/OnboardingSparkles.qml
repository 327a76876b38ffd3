import QtQuick
import Pulcro

// The "sparkles" symbol with its three stars lighting up one after another, continuously:
// the glyph is drawn dim, and three copies clipped to one star each brighten in turn.
Item {
    id: root
    property real size: 44
    property color color: "white"
    property real phase: 0

    implicitWidth: base.implicitWidth
    implicitHeight: base.implicitHeight
    width: implicitWidth
    height: implicitHeight

    NumberAnimation on phase  {
        from: 0
        to: 3
        duration: 2100
        loops: Animation.Infinite
    }

    Symbol {
        id: base
        anchors.centerIn: parent
        name: "sparkles"
        size: root.size
        color: root.color
        opacity: 0.35
    }
    // Regions of the glyph, in fractions of its box: the big star, the upper and lower small ones.
    Repeater {
        model: [{
                "x": 0,
                "y": 0.2,
                "w": 0.62,
                "h": 0.8
            }, {
                "x": 0.5,
                "y": 0,
                "w": 0.5,
                "h": 0.5
            }, {
                "x": 0.55,
                "y": 0.5,
                "w": 0.45,
                "h": 0.5
            }]
        Item {
            required property var modelData
            required property int index
            x: modelData.x * root.width
            y: modelData.y * root.height
            width: modelData.w * root.width
            height: modelData.h * root.height
            clip: true
            // Bright while the phase passes this layer, fading out over the next one.
            opacity: {
                const d = (root.phase - index + 3) % 3;
                return d < 1 ? 1 - d : (d > 2.6 ? (d - 2.6) / 0.4 : 0);
            }
            Symbol {
                x: -parent.x + (root.width - width) / 2
                y: -parent.y + (root.height - height) / 2
                name: "sparkles"
                size: root.size
                color: root.color
            }
        }
    }
}
