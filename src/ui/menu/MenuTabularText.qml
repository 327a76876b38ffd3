pragma ComponentBehavior: Bound
import QtQuick

// A short text whose digits all take the width of the widest digit, so a changing count does
// not jitter.
Row {
    id: root
    property string text
    property real pixelSize: 10
    property color color

    FontMetrics {
        id: metrics
        font.pixelSize: root.pixelSize
    }
    readonly property real digitWidth: {
        let widest = 0;
        for (let d = 0; d <= 9; ++d)
            widest = Math.max(widest, metrics.advanceWidth(String(d)));
        return Math.ceil(widest);
    }

    Repeater {
        model: root.text.split("")
        Text {
            required property string modelData
            readonly property bool isDigit: modelData >= "0" && modelData <= "9"
            width: isDigit ? root.digitWidth : implicitWidth
            horizontalAlignment: Text.AlignHCenter
            text: modelData
            font.pixelSize: root.pixelSize
            color: root.color
        }
    }
}
