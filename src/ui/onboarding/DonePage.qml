import QtQuick
import Pulcro

// Step 4 (and any other step): the closing texts and, without permission, a way back.
Column {
    id: page
    required property var model
    spacing: page.model.spacingForPage(4)

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 96
        height: 96
        radius: 48
        color: page.model.doneIconFill
        OnboardingSparkles {
            anchors.centerIn: parent
            size: 44
            color: page.model.systemGreen
        }
    }
    Column {
        width: parent.width
        spacing: 12
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("¡Todo listo!")
            font.pixelSize: 28
            font.bold: true
            color: "white"
        }
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
            objectName: "doneMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: page.model.doneMessage
            font.pixelSize: 15
            color: page.model.dimTextColor
        }
        OnboardingPlainButton {
            objectName: "grantNowButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.model.grantPromptVisible
            text: qsTr("Conceder acceso ahora")
            leadingSymbol: "hand.raised"
            symbolSpacing: 5
            color: page.model.grantPromptColor
            onClicked: page.model.goToPermission()
        }
    }
}
