import QtQuick
import Pulcro

// Draws one switch, control or action row of the panel's composition with its row type; what
// the row does goes back to the panel's model by the row's id.
Loader {
    id: root
    required property var row
    required property var panel
    property var theme

    visible: root.row.shown
    sourceComponent: {
        switch (root.row.kind) {
        case "toggle":
            return toggleRow;
        case "action":
            return actionRow;
        default:
            return root.row.control === "slider" ? sliderRow : pickerRow;
        }
    }

    Component {
        id: toggleRow
        MenuToggleRow {
            objectName: root.row.rowId
            theme: root.theme
            accent: root.panel.accentColor
            title: root.row.title
            systemImage: root.row.symbol
            isOn: root.row.on
            onIsOnEdited: value => root.panel.setRowOn(root.row.rowId, value)
        }
    }
    Component {
        id: actionRow
        MenuActionRow {
            objectName: root.row.rowId
            theme: root.theme
            enabled: root.row.enabled
            title: root.row.title
            systemImage: root.row.symbol
            tint: root.row.tint
            onClicked: root.panel.activateRow(root.row.rowId)
        }
    }
    Component {
        id: pickerRow
        MenuControlRow {
            objectName: root.row.rowId
            theme: root.theme
            title: root.row.title
            systemImage: root.row.symbol
            MenuPicker {
                objectName: root.row.controlId
                theme: root.theme
                accent: root.panel.accentColor
                surface: root.panel.backgroundColor
                label: root.row.title
                model: root.row.choices
                currentIndex: root.row.currentIndex
                onPicked: raw => root.panel.pickRow(root.row.rowId, raw)
            }
        }
    }
    Component {
        id: sliderRow
        MenuControlRow {
            objectName: root.row.rowId
            theme: root.theme
            title: root.row.title
            systemImage: root.row.symbol
            MenuSlider {
                objectName: root.row.controlId
                Accessible.name: root.row.title
                theme: root.theme
                accent: root.panel.accentColor
                value: root.row.value
                onMoved: root.panel.setRowValue(root.row.rowId, value)
            }
        }
    }
}
