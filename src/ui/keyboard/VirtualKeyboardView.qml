import QtQuick
import Pulcro

// The drawn keyboard: its fixed height and every key's place come from the VirtualKeyboardModel,
// which is told the width this view is given; one VirtualKeyboardItem paints all the keys. The
// view is one item for assistive technology: whoever places it sets its Accessible name and role.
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

    // Reaches past the keyboard on every side, where the outer keys' shadows fall.
    VirtualKeyboardItem {
        objectName: "keys"
        model: root.model
        x: -overhang
        y: -overhang
        width: root.width + 2 * overhang
        height: root.height + 2 * overhang
    }
}
