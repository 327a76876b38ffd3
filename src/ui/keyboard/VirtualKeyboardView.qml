import QtQuick
import Pulcro

// The drawn keyboard: its fixed height and every item's place come from the VirtualKeyboardModel,
// which is told the width this view is given.
Item {
    id: root
    required property var model

    implicitHeight: root.model.height
    height: root.model.height

    Binding {
        target: root.model
        property: "width"
        value: root.width
    }

    Repeater {
        model: root.model.items
        delegate: VirtualKeyView {
            required property var modelData
            key: modelData
            visible: modelData.isKey
        }
    }
}
