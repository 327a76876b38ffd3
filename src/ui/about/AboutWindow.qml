import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Pulcro

// "Acerca de Pulcro": the program's image, name and version, what it is for, its licence and
// two links (the project page, the privacy note), drawn like the tray panel. The close button
// has the focus when it opens; Tab goes through the links and the button, Escape closes.
Window {
    id: window
    required property var model
    required property var theme

    title: qsTr("Acerca de Pulcro")
    flags: Qt.Dialog
    width: 320
    minimumWidth: 320
    maximumWidth: 320
    height: body.implicitHeight + 48
    minimumHeight: height
    maximumHeight: height
    color: window.theme.panelBackgroundColor

    Shortcut {
        sequence: "Escape"
        onActivated: window.close()
    }

    onVisibleChanged: {
        if (window.visible)
            closeButton.forceActiveFocus(Qt.TabFocusReason);
    }

    Column {
        id: body
        objectName: "aboutBody"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 24
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: 6

        Image {
            objectName: "aboutImage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            source: window.model.imageSource
            sourceSize.width: 144
            sourceSize.height: 144
            fillMode: Image.PreserveAspectFit
            smooth: true
            visible: source != ""
            Accessible.ignored: true
        }
        Text {
            objectName: "aboutName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Pulcro"
            font.pixelSize: 20
            font.bold: true
            color: window.theme.label
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "aboutVersion"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Versión %1").arg(window.model.version)
            visible: window.model.version !== ""
            font.pixelSize: 12
            color: window.theme.secondaryLabel
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
        }
        Item {
            width: 1
            height: 6
        }
        Text {
            objectName: "aboutPurpose"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Bloquea el teclado y el trackpad mientras los limpias, y muestra qué teclas ya están limpias.")
            font.pixelSize: 13
            color: window.theme.label
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "aboutLicence"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Software libre con licencia MIT.")
            font.pixelSize: 12
            color: window.theme.secondaryLabel
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item {
            width: 1
            height: 6
        }
        AboutLink {
            objectName: "projectPageLink"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: window.theme
            text: qsTr("Página del proyecto")
            Accessible.description: window.model.projectPage
            onClicked: window.model.openProjectPage()
        }
        AboutLink {
            objectName: "privacyNoteLink"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: window.theme
            text: qsTr("Nota de privacidad")
            visible: window.model.canOpenPrivacyNote
            onClicked: window.model.openPrivacyNote()
        }
        Item {
            width: 1
            height: 10
        }
        AbstractButton {
            id: closeButton
            objectName: "aboutCloseButton"
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: Math.max(96, closeLabel.implicitWidth + 32)
            implicitHeight: closeLabel.implicitHeight + 12
            focusPolicy: Qt.StrongFocus
            text: qsTr("Cerrar")
            Accessible.role: Accessible.Button
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: window.close()

            background: Rectangle {
                radius: 6
                color: window.theme.faded(window.theme.label, closeButton.pressed ? 0.16 : 0.08)
                border.width: 1
                border.color: window.theme.menuBorderColor
            }
            contentItem: Text {
                id: closeLabel
                objectName: "aboutCloseLabel"
                text: closeButton.text
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 13
                color: window.theme.label
            }
            FocusRing {
                target: closeButton
                ink: window.theme.menuFocusRingColor
                targetRadius: 6
            }
        }
    }
}
