import QtQuick
import QtQuick.Controls
import Pulcro

// The first-run introduction, laid over the main window while "onboardingComplete" is false.
// Give it its model and a two-way binding to the shell's onboardingComplete, the flag's one
// owner; `theme` (the shared palette) supplies the light or dark appearance when given.
Item {
    id: root
    required property OnboardingModel model
    property bool onboardingComplete: false
    property var theme: null

    // Closing fades the introduction out over 0.35 s, finishing over 0.4 s.
    opacity: root.model.isComplete ? 0 : 1
    Behavior on opacity  {
        NumberAnimation {
            duration: root.model.completionSeconds * 1000
            easing.type: Easing.OutQuad
        }
    }

    Binding {
        target: root.model
        property: "darkAppearance"
        value: root.theme ? root.theme.isDarkAppearance : true
    }
    Connections {
        target: root.model
        function onCompleted() {
            root.onboardingComplete = true;
        }
    }

    // The same view shown again after "Ver introducción" is a new introduction.
    onOnboardingCompleteChanged: if (!root.onboardingComplete && root.model.isComplete)
        root.model.restart()

    // Nothing under the introduction reacts to the pointer.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }
    Rectangle {
        anchors.fill: parent
        color: root.model.backgroundColor
    }

    // Top bar: the close button in the top-right corner.
    Item {
        id: topBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 16
        anchors.rightMargin: 20
        height: closeButton.height

        OnboardingPlainButton {
            id: closeButton
            objectName: "closeButton"
            anchors.right: parent.right
            leadingSymbol: "xmark.circle.fill"
            fontSize: 19
            color: root.model.closeButtonColor
            Accessible.name: qsTr("Omitir introducción")
            onClicked: root.model.close()
            HoverHandler {
                id: closeHover
            }
            ToolTip.visible: closeHover.hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Omitir introducción")
        }
    }

    // The pages, centred between the top bar and the navigation bar; the old page fades out
    // while the new one fades in.
    Item {
        id: contentArea
        anchors.top: topBar.bottom
        anchors.bottom: navBar.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(540, root.width - 64)

        Repeater {
            model: [welcomePage, featuresPage, permissionPage, detectionPage, donePage]
            Loader {
                required property var modelData
                required property int index
                objectName: "page" + index
                anchors.verticalCenter: parent.verticalCenter
                width: contentArea.width
                sourceComponent: modelData
                readonly property bool current: root.model.page === index
                active: current || opacity > 0
                visible: opacity > 0
                opacity: current ? 1 : 0
                Behavior on opacity  {
                    NumberAnimation {
                        duration: 300
                        easing.type: Easing.InOutQuad
                    }
                }
            }
        }
    }
    Component {
        id: welcomePage
        WelcomePage {
            model: root.model
        }
    }
    Component {
        id: featuresPage
        FeaturesPage {
            model: root.model
        }
    }
    Component {
        id: permissionPage
        PermissionPage {
            model: root.model
        }
    }
    Component {
        id: detectionPage
        DetectionPage {
            model: root.model
        }
    }
    Component {
        id: donePage
        DonePage {
            model: root.model
        }
    }

    // Navigation bar: page dots, then the back and forward buttons.
    Item {
        id: navBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 36
        anchors.rightMargin: 36
        anchors.bottomMargin: 28
        height: Math.max(dots.height, forward.height, back.height)

        Row {
            id: dots
            objectName: "pageDots"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            Repeater {
                model: 5
                Rectangle {
                    required property int index
                    readonly property bool current: root.model.page === index
                    width: current ? 22 : 6
                    height: 6
                    radius: 3
                    color: current ? "white" : Qt.rgba(1, 1, 1, 0.18)
                    Behavior on width  {
                        NumberAnimation {
                            duration: 300
                            easing.type: Easing.OutCubic
                        }
                    }
                    Behavior on color  {
                        ColorAnimation {
                            duration: 300
                            easing.type: Easing.OutCubic
                        }
                    }
                }
            }
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16
            OnboardingPlainButton {
                id: back
                objectName: "backButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.model.backVisible
                text: qsTr("Volver")
                leadingSymbol: "chevron.left"
                fontSize: 13
                color: root.model.faintTextColor
                onClicked: root.model.goBack()
            }
            Item {
                id: forward
                anchors.verticalCenter: parent.verticalCenter
                width: root.model.forwardProminent ? prominentForward.width : plainForward.width
                height: root.model.forwardProminent ? prominentForward.height : plainForward.height
                OnboardingButton {
                    id: prominentForward
                    objectName: "forwardButton"
                    visible: root.model.forwardProminent
                    text: root.model.forwardLabel
                    // "Empezar a limpiar" is a label with its symbol first; the others lead on.
                    leadingSymbol: root.model.forwardLeadingSymbol
                    trailingSymbol: root.model.forwardTrailingSymbol
                    symbolSpacing: root.model.forwardSymbolSpacing
                    tint: root.model.forwardFill
                    minimumWidth: root.model.forwardMinimumWidth
                    onClicked: root.model.forward()
                }
                OnboardingPlainButton {
                    id: plainForward
                    objectName: "plainForwardButton"
                    visible: !root.model.forwardProminent
                    text: root.model.forwardLabel
                    fontSize: 13
                    color: root.model.forwardTint
                    onClicked: root.model.forward()
                }
            }
        }
    }
}
