import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The first window: the lock button, the engine's status and the count of cleaned keys.
Window {
    id: window
    required property var blocker

    width: 920
    height: 520
    minimumWidth: 860
    minimumHeight: 460
    visible: true
    title: ""
    color: "#1e1e22"

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16

        Button {
            objectName: "lockButton"
            Layout.alignment: Qt.AlignHCenter
            text: window.blocker.isLocked ? qsTr("Desbloquear") : qsTr("Bloquear teclado")
            onClicked: window.blocker.isLocked ? window.blocker.unlockFromView() : window.blocker.lock()
        }
        Label {
            objectName: "statusDetail"
            Layout.alignment: Qt.AlignHCenter
            color: "white"
            text: window.blocker.statusDetail
        }
        Label {
            objectName: "cleanedCount"
            Layout.alignment: Qt.AlignHCenter
            color: "white"
            font.pixelSize: 28
            text: window.blocker.cleanedRequiredCount + "/" + window.blocker.requiredKeyCount
        }
    }
}
