import QtQuick
import Pulcro

// Step 2: how a lock takes the keyboard on this session, in its granted or not-granted form.
Column {
    id: page
    required property var model
    spacing: page.model.spacingForPage(2)

    Rectangle {
        objectName: "permissionIcon"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 96
        height: 96
        radius: 48
        color: page.model.permissionFill
        Behavior on color  {
            ColorAnimation {
                duration: 400
                easing.type: Easing.OutCubic
            }
        }
        OnboardingPulseSymbol {
            objectName: "permissionSymbol"
            anchors.centerIn: parent
            name: page.model.permissionSymbol
            size: 42
            color: page.model.permissionColor
            pulsing: !page.model.permissionGranted
        }
    }
    Column {
        width: parent.width
        spacing: 10
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
            objectName: "permissionTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: page.model.permissionTitle
            font.pixelSize: 22
            font.bold: true
            color: "white"
        }
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
            objectName: "permissionExplanation"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.StyledText
            text: page.model.permissionExplanation
            font.pixelSize: 14
            color: page.model.dimTextColor
        }
    }
    // The granted label grows in from nothing around its centre while it fades in.
    Item {
        width: parent.width
        height: page.model.permissionGranted ? grantedLabel.implicitHeight : actions.implicitHeight
        Behavior on height  {
            NumberAnimation {
                duration: 400
                easing.type: Easing.OutCubic
            }
        }

        Row {
            id: grantedLabel
            objectName: "permissionGrantedLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            visible: opacity > 0
            opacity: page.model.permissionGranted ? 1 : 0
            scale: page.model.permissionGranted ? 1 : 0.00001
            Behavior on opacity  {
                NumberAnimation {
                    duration: 400
                    easing.type: Easing.OutCubic
                }
            }
            Behavior on scale  {
                NumberAnimation {
                    duration: 400
                    easing.type: Easing.OutCubic
                }
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "checkmark.circle.fill"
                size: 14
                color: page.model.systemGreen
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: !visible
                anchors.verticalCenter: parent.verticalCenter
                text: page.model.permissionGrantedLabel
                font.pixelSize: 14
                font.weight: Font.Medium
                color: page.model.systemGreen
            }
        }
        Column {
            id: actions
            width: parent.width
            spacing: 12
            visible: opacity > 0
            opacity: page.model.permissionGranted ? 0 : 1
            Behavior on opacity  {
                NumberAnimation {
                    duration: 400
                    easing.type: Easing.OutCubic
                }
            }
            OnboardingButton {
                objectName: "openSettingsButton"
                width: parent.width
                text: page.model.permissionAction
                leadingSymbol: "arrow.up.right.square"
                tint: page.model.fillUnderWhite(page.model.systemOrange)
                enabled: !page.model.permissionGranted
                onClicked: page.model.openInputAccessSettings()
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: !visible
                objectName: "permissionInstruction"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.StyledText
                text: page.model.permissionInstruction
                font.pixelSize: 12
                color: page.model.faintTextColor
            }
        }
    }
}
