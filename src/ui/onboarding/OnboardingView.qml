import QtQuick
import QtQuick.Controls

// The first-run introduction, laid over the main window while "onboardingComplete" is false.
// Give it the engine, and either the settings store or a two-way onboardingComplete binding.
Item {
    id: root
    required property var blocker
    property var settings: null
    property bool onboardingComplete: false

    function complete() {
        if (root.settings)
            root.settings.setBool("onboardingComplete", true)
        root.onboardingComplete = true
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0.07, 0.07, 0.08, 1)
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }
    Button {
        objectName: "onboardingCloseButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 16
        anchors.rightMargin: 20
        text: "×"
        onClicked: root.complete()
    }
}
