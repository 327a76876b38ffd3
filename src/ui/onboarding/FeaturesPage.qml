pragma ComponentBehavior: Bound
import QtQuick
import Pulcro

// Step 1: "¿Cómo funciona?" and the four feature rows.
Column {
    id: page
    required property var model
    spacing: page.model.spacingForPage(1)

    Text {
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: !visible
        objectName: "featuresTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("¿Cómo funciona?")
        font.pixelSize: 22
        font.bold: true
        color: "white"
    }
    Column {
        width: parent.width
        spacing: 10
        Repeater {
            model: page.model.features
            FeatureRow {
                required property var modelData
                objectName: "featureRow"
                width: parent.width
                feature: modelData
                color: page.model.featureRowColor
                descriptionColor: page.model.dimTextColor
            }
        }
    }
}
