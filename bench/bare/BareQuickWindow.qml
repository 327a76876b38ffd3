import QtQuick
import QtQuick.Window

Window {
    width: 920
    height: 520
    visible: true

    Rectangle {
        anchors.fill: parent
        color: "#ececee"

        Text {
            anchors.centerIn: parent
            text: "Pulcro"
            font.pixelSize: 24
        }
    }
}
