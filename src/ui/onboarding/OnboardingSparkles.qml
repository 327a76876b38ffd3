pragma ComponentBehavior: Bound
import QtQuick
import Pulcro

// The "sparkles" symbol with its three stars lighting up one after another, continuously:
// the glyph is drawn dim, and copies clipped to one star each brighten in turn.
Item {
    id: root
    property real size: 44
    property color color: "white"
    property real phase
    // The glyph's em square, centred on the item.
    readonly property real em: SymbolGlyphs.pixelSize("sparkles", root.size)

    implicitWidth: base.implicitWidth
    implicitHeight: base.implicitHeight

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
        opacity: 0.4
    }
    // Where each star lies in the em square (fractions): the big one, the upper and the lower
    // small one.
    Repeater {
        model: [[{
                    "x": 0,
                    "y": 0,
                    "w": 0.6,
                    "h": 1
                }, {
                    "x": 0.6,
                    "y": 0.4,
                    "w": 0.15,
                    "h": 0.22
                }], [{
                    "x": 0.6,
                    "y": 0,
                    "w": 0.4,
                    "h": 0.4
                }], [{
                    "x": 0.6,
                    "y": 0.62,
                    "w": 0.4,
                    "h": 0.38
                }]]
        Item {
            id: layer
            required property var modelData
            required property int index
            anchors.fill: parent
            // Bright while the phase passes this star, rising just before it.
            opacity: {
                const d = (root.phase - layer.index + 3) % 3;
                return d < 1 ? 1 - d : (d > 2.6 ? (d - 2.6) / 0.4 : 0);
            }
            Repeater {
                model: layer.modelData
                Item {
                    required property var modelData
                    x: (root.width - root.em) / 2 + modelData.x * root.em
                    y: (root.height - root.em) / 2 + modelData.y * root.em
                    width: modelData.w * root.em
                    height: modelData.h * root.em
                    clip: true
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
    }
}
