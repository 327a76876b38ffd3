import QtQuick
import Pulcro

// Step 0: the program's image and the welcome texts.
Column {
    id: page
    required property var model
    spacing: page.model.spacingForPage(0)

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 100
        height: 100
        // The blue shadow under the image's rounded square, drawn the same on every backend.
        SoftShadow {
            anchors.fill: parent
            anchors.margins: 6
            radius: 22
            blur: 16
            offsetY: 4
            layers: 6
            color: page.model.welcomeShadowColor
        }
        Image {
            id: appImage
            objectName: "welcomeImage"
            anchors.fill: parent
            source: page.model.welcomeImageSource
            sourceSize.width: 200
            sourceSize.height: 200
            fillMode: Image.PreserveAspectFit
            smooth: true
            cache: false
        }
    }

    Column {
        width: parent.width
        spacing: 12
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
            objectName: "welcomeTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Bienvenido a Pulcro")
            font.pixelSize: 28
            font.bold: true
            color: "white"
        }
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
            objectName: "welcomeBody"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Bloquea el teclado y el trackpad de tu portátil para limpiarlos sin interrupciones ni activaciones accidentales.")
            font.pixelSize: 15
            color: page.model.dimTextColor
        }
    }
}
