import QtQuick
import Pulcro

// A pictogram by its SF Symbols name ("lock.fill"), drawn with the bundled icon font at the size
// a system symbol of `size` points would have, in `color`. Names outside the table draw nothing.
Item {
    id: root
    property string name
    property real size: 13
    property color color

    readonly property real glyphPixelSize: SymbolGlyphs.pixelSize(root.name, root.size)
    readonly property string badgeText: SymbolGlyphs.badge(root.name)

    implicitWidth: glyph.implicitWidth
    implicitHeight: glyph.implicitHeight

    Text {
        id: glyph
        anchors.centerIn: parent
        font.family: SymbolGlyphs.fontFamily
        font.pixelSize: Math.max(1, root.glyphPixelSize)
        text: SymbolGlyphs.text(root.name)
        color: root.color
        rotation: SymbolGlyphs.rotation(root.name)
        textFormat: Text.PlainText
    }
    Text {
        visible: root.badgeText.length > 0
        anchors.right: glyph.right
        anchors.bottom: glyph.bottom
        anchors.rightMargin: -root.glyphPixelSize * 0.12
        anchors.bottomMargin: -root.glyphPixelSize * 0.06
        font.family: SymbolGlyphs.fontFamily
        font.pixelSize: Math.max(1, root.glyphPixelSize * 0.55)
        text: root.badgeText
        color: root.color
        textFormat: Text.PlainText
    }
}
