pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pulcro

// The question before the first lock where the session offers two ways to take the keyboard:
// one line for each way; the one that asks for nothing first, with the focus. Escape or a
// click beside the card asks nothing and locks nothing.
FocusScope {
    id: root
    required property var viewModel
    readonly property var theme: viewModel.palette

    Component.onCompleted: choices.itemAt(0).forceActiveFocus(Qt.TabFocusReason)
    Keys.onEscapePressed: root.viewModel.dismissLockModeChoice()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
        MouseArea {
            anchors.fill: parent
            onClicked: root.viewModel.dismissLockModeChoice()
        }
    }

    Rectangle {
        objectName: "lockModeCard"
        anchors.centerIn: parent
        width: card.implicitWidth + 32
        height: card.implicitHeight + 28
        radius: 10
        color: root.theme.menuBackgroundColor
        border.width: 0.5
        border.color: root.theme.menuBorderColor
        // The card takes its own clicks: only beside it dismisses.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: card
            anchors.centerIn: parent
            spacing: 8
            Text {
                objectName: "lockModeQuestion"
                Accessible.role: Accessible.Heading
                Accessible.name: text
                text: root.viewModel.lockModeQuestion
                color: root.theme.label
                font.pixelSize: 14
                font.weight: Font.DemiBold
                textFormat: Text.PlainText
                bottomPadding: 4
            }
            Repeater {
                id: choices
                model: root.viewModel.lockModeChoices
                ItemDelegate {
                    id: choice
                    required property var modelData
                    objectName: "lockModeChoice_" + modelData.raw
                    width: Math.max(implicitWidth, card.width)
                    focusPolicy: Qt.TabFocus
                    text: modelData.displayName
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.displayName
                    Keys.onReturnPressed: choice.clicked()
                    Keys.onEnterPressed: choice.clicked()
                    Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    onClicked: root.viewModel.chooseLockMode(modelData.raw)
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 6
                    bottomPadding: 6
                    FocusRing {
                        target: choice
                        ink: root.theme.menuFocusRingColor
                        gap: -1
                        targetRadius: 6
                    }
                    background: Rectangle {
                        radius: 6
                        color: choice.hovered || choice.activeFocus ? root.theme.menuHighlightColor : "transparent"
                    }
                    contentItem: Row {
                        spacing: 8
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: choice.modelData.raw === "complete" ? "lock" : "laptopcomputer"
                            size: 13
                            color: root.theme.label
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: choice.modelData.displayName
                            color: root.theme.label
                            font.pixelSize: 13
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }
    }
}
