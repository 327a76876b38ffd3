pragma ComponentBehavior: Bound
import QtQuick

// A speaker grille: the slots' places come from the view model.
Item {
    id: root
    required property var viewModel

    Repeater {
        model: root.viewModel.grilleSlots(root.width, root.height)
        Rectangle {
            required property var modelData
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            radius: modelData.radius
            color: root.viewModel.palette.grilleColor
        }
    }
}
