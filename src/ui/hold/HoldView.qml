import QtQuick
import Pulcro

// The full-screen lock: the cleaning view over a whole output while this window holds the
// keyboard and the desktop's shortcuts. Keys never reach it (they go to the lock's filter); the
// unlock button is the one thing a click acts on.
Window {
    id: window
    required property var viewModel
    // What the desktop still acts on while its shortcuts are held, in one line.
    required property string notice
    readonly property var theme: viewModel.palette

    // One line on a pale chip, as the main window's footer lines.
    component HoldLine: Rectangle {
        id: chip
        property alias text: line.text
        property alias format: line.textFormat
        property alias ink: line.color
        anchors.horizontalCenter: parent.horizontalCenter
        width: line.implicitWidth + 28
        height: line.implicitHeight + 12
        radius: height / 2
        Text {
            id: line
            objectName: chip.objectName + "Text"
            anchors.centerIn: parent
            Accessible.role: Accessible.StaticText
            Accessible.name: line.text
            font.pixelSize: 16
        }
    }

    title: qsTr("Pulcro: limpieza del teclado")
    color: theme.chassisGradientBottom

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: window.theme.chassisGradientTop
            }
            GradientStop {
                position: window.theme.chassisGradientMiddleLocation
                color: window.theme.chassisGradientMiddle
            }
            GradientStop {
                position: 1
                color: window.theme.chassisGradientBottom
            }
        }
    }

    Column {
        id: column
        anchors.centerIn: parent
        // The keyboard as wide as the output lets it be, leaving room for the lines around it.
        width: Math.min(window.width - 96, (window.height - 240) * 2.6)
        spacing: 24

        Item {
            width: parent.width
            height: Math.max(capsule.height, unlockButton.height)

            Rectangle {
                id: capsule
                objectName: "holdProgress"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                Accessible.role: Accessible.ProgressBar
                Accessible.name: window.viewModel.progressDescription
                width: capsuleRow.implicitWidth + 32
                height: capsuleRow.implicitHeight + 16
                radius: height / 2
                color: window.theme.capsuleMaterialColor

                Row {
                    id: capsuleRow
                    anchors.centerIn: parent
                    spacing: 12
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: window.viewModel.percentText
                        color: window.theme.capsuleTextColor
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                        textFormat: Text.PlainText
                    }
                    Item {
                        id: bar
                        anchors.verticalCenter: parent.verticalCenter
                        width: 220
                        height: 6
                        Rectangle {
                            anchors.fill: parent
                            radius: 3
                            color: window.viewModel.progressTrackColor
                        }
                        Rectangle {
                            width: parent.width * Math.max(0, Math.min(1, window.viewModel.progressFraction))
                            height: parent.height
                            radius: 3
                            color: window.theme.green
                        }
                    }
                    Text {
                        objectName: "holdCount"
                        anchors.verticalCenter: parent.verticalCenter
                        text: window.viewModel.countText
                        color: window.theme.capsuleCountColor
                        font.pixelSize: 16
                        textFormat: Text.PlainText
                    }
                }
            }

            PlainButton {
                id: unlockButton
                objectName: "holdUnlockButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: Math.ceil(implicitWidth)
                leftPadding: 18
                rightPadding: 18
                topPadding: 8
                bottomPadding: 8
                text: window.viewModel.lockButtonText
                contentItem: unlockContent
                background: unlockFill
                onClicked: window.viewModel.toggleLock()
                FocusRing {
                    target: unlockButton
                    ink: window.theme.focusRingColor
                    targetRadius: 8
                    shown: unlockButton.visualFocus
                }
                Rectangle {
                    id: unlockFill
                    anchors.fill: parent
                    radius: 8
                    color: unlockButton.down ? window.theme.faded(window.viewModel.lockButtonFill, 0.8) : window.viewModel.lockButtonFill
                }
                Row {
                    id: unlockContent
                    spacing: 8
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: window.viewModel.lockButtonSymbol
                        size: 16
                        color: window.viewModel.buttonLabelColor
                    }
                    Text {
                        objectName: "holdUnlockText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: window.viewModel.lockButtonText
                        color: window.viewModel.buttonLabelColor
                        // Large text (bold, over 18.66 px): it reads at 3:1 on the button's fill.
                        font.pixelSize: 19
                        font.weight: Font.Bold
                        textFormat: Text.PlainText
                    }
                }
            }
        }

        Rectangle {
            objectName: "holdWell"
            width: parent.width
            height: keyboard.height + 48
            radius: 14
            color: window.theme.wellColor

            VirtualKeyboardView {
                id: keyboard
                objectName: "holdKeyboard"
                Accessible.role: Accessible.Graphic
                Accessible.name: qsTr("Teclado")
                Accessible.description: window.viewModel.progressDescription
                x: 24
                y: 24
                width: parent.width - 48
                model: window.viewModel.holdKeyboard
            }
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 14

            HoldLine {
                objectName: "holdHint"
                color: window.theme.footerChipColor
                ink: window.theme.footerTextColor
                text: window.viewModel.lockedHint
                format: Text.StyledText
            }
            HoldLine {
                objectName: "holdNotice"
                color: window.theme.footerChipColor
                ink: window.theme.footerTextColor
                text: window.notice
                format: Text.PlainText
            }
        }
    }
}
