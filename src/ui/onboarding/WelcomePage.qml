import QtQuick
import Pulcro
import Qt5Compat.GraphicalEffects

// Step 0: the program's image and the welcome texts.
Column {
    id: page
    required property var model
    spacing: page.model.spacingForPage(0)

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 100
        height: 100
        // The blue shadow sits under the image, so the image shows even where the scene graph
        // cannot run the shadow's shader (the software renderer).
        DropShadow {
            anchors.fill: appImage
            source: appImage
            radius: 20
            samples: 41
            color: page.model.welcomeShadowColor
            transparentBorder: true
        }
        Image {
            id: appImage
            objectName: "welcomeImage"
            anchors.fill: parent
            source: page.model.welcomeImageSource
            sourceSize: Qt.size(200, 200)
            fillMode: Image.PreserveAspectFit
            smooth: true
            cache: false
        }
    }

    Column {
        width: parent.width
        spacing: 12
        Text {
            objectName: "welcomeTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Bienvenido a Pulcro")
            font.pixelSize: 28
            font.bold: true
            color: "white"
        }
        Text {
            objectName: "welcomeBody"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Bloquea el teclado y el trackpad de tu Mac para limpiarlos sin interrupciones ni activaciones accidentales.")
            font.pixelSize: 15
            color: Qt.rgba(1, 1, 1, 0.55)
        }
    }
}
