pragma ComponentBehavior: Bound
import QtQuick

// A shadow or glow under a rounded rectangle of this item's size: stacked translucent rounded
// rings growing out to `blur`, so it draws the same on every scene-graph backend. Each ring stops
// short of the middle, which the shape covers anyway, to keep the overdraw small.
Item {
    id: root
    property color color
    property real radius: 0
    property real blur: 0
    property real offsetY: 0
    property int layers: 4

    visible: blur > 0 && color.a > 0

    Repeater {
        model: root.visible ? root.layers : 0
        Rectangle {
            required property int index
            readonly property real spread: root.blur * (index + 1) / root.layers
            x: -spread
            y: -spread + root.offsetY
            width: root.width + 2 * spread
            height: root.height + 2 * spread
            radius: root.radius + spread
            color: "transparent"
            border.color: root.color
            border.width: Math.min(spread + root.radius + Math.abs(root.offsetY), Math.min(width, height) / 2)
            opacity: 1 / root.layers
        }
    }
}
