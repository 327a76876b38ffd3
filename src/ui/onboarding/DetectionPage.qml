import QtQuick
import Pulcro

// Step 3: finding the top-row keys that act in hardware. Before the test: the explanation and
// the lock button; during it: the key row and the status line.
Column {
    id: page
    required property var model
    readonly property var detection: page.model.detection
    spacing: page.model.spacingForPage(3)

    Rectangle {
        objectName: "detectionIcon"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 86
        height: 86
        radius: 43
        color: page.detection.iconFill
        Behavior on color  {
            ColorAnimation {
                duration: 300
                easing.type: Easing.InOutQuad
            }
        }
        OnboardingPulseSymbol {
            anchors.centerIn: parent
            name: page.detection.iconSymbol
            size: 38
            color: page.detection.iconColor
            pulsing: page.detection.iconPulsing
            Behavior on color  {
                ColorAnimation {
                    duration: 300
                    easing.type: Easing.InOutQuad
                }
            }
        }
    }

    // The two forms share one place and cross-fade when the test starts or ends.
    Item {
        width: parent.width
        height: page.detection.locked ? test.implicitHeight : intro.implicitHeight
        Behavior on height  {
            NumberAnimation {
                duration: 350
                easing.type: Easing.OutCubic
            }
        }

        // Before the test.
        Column {
            id: intro
            objectName: "detectionIntro"
            width: parent.width
            spacing: page.spacing
            visible: opacity > 0
            opacity: page.detection.locked ? 0 : 1
            Behavior on opacity  {
                NumberAnimation {
                    duration: 350
                    easing.type: Easing.OutCubic
                }
            }
            Column {
                width: parent.width
                spacing: 10
                Text {
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !visible
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: page.detection.title
                    font.pixelSize: 22
                    font.bold: true
                    color: "white"
                }
                Text {
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !visible
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.StyledText
                    text: page.detection.body
                    font.pixelSize: 13
                    color: page.model.dimTextColor
                }
            }
            OnboardingButton {
                objectName: "lockForTestButton"
                anchors.horizontalCenter: parent.horizontalCenter
                minimumWidth: 240
                text: qsTr("Bloquear teclado para la prueba")
                leadingSymbol: "lock.fill"
                tint: page.model.fillUnderWhite(page.detection.lockButtonTint)
                enabled: page.detection.lockButtonEnabled
                onClicked: page.model.lockForTest()
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: !visible
                objectName: "permissionHint"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: page.detection.permissionHintVisible
                text: qsTr("Primero Pulcro necesita acceso al teclado.")
                font.pixelSize: 11
                color: page.model.faintTextColor
            }
        }

        // During the test.
        Column {
            id: test
            objectName: "detectionTest"
            width: parent.width
            spacing: page.spacing
            visible: opacity > 0
            opacity: page.detection.locked ? 1 : 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: 350
                    easing.type: Easing.OutCubic
                }
            }
            Column {
                width: parent.width
                spacing: 8
                Text {
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !visible
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: page.detection.title
                    font.pixelSize: 22
                    font.bold: true
                    color: "white"
                }
                Text {
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !visible
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.StyledText
                    text: page.detection.body
                    font.pixelSize: 13
                    color: page.model.dimTextColor
                }
            }
            Row {
                objectName: "keyRow"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                Repeater {
                    objectName: "keyTiles"
                    model: page.detection.tiles
                    DetectionTile {
                    }
                }
            }
            Row {
                objectName: "detectionStatus"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 5
                Symbol {
                    visible: page.detection.statusSymbol.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    name: page.detection.statusSymbol
                    size: page.detection.statusFontSize
                    color: page.detection.statusColor
                }
                Text {
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !visible
                    objectName: "detectionStatusText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.detection.statusText
                    font.pixelSize: page.detection.statusFontSize
                    font.weight: page.detection.statusMedium ? Font.Medium : Font.Normal
                    color: page.detection.statusColor
                }
            }
        }
    }
}
