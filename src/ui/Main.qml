import QtQuick
import Pulcro

// The main window: ContentView over the whole window. The window manager draws the frame; the
// title stays empty.
Window {
    id: window
    required property var viewModel
    readonly property var blocker: viewModel.blocker

    width: 920
    height: 520
    minimumWidth: 860
    minimumHeight: 460
    visible: true
    title: ""
    color: viewModel.palette.chassisGradientBottom

    ContentView {
        id: content
        objectName: "contentView"
        anchors.fill: parent
        viewModel: window.viewModel
    }

    // The engine's own outcome text; not shown, read by the end-to-end test.
    Text {
        objectName: "statusDetail"
        visible: false
        text: window.blocker.statusDetail
    }
}
