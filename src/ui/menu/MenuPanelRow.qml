import QtQuick
import Pulcro

// Draws one top-level row of the panel's composition with its row type: the header, a divider,
// the lock row, a section or the action group (each with its own rows), the quit row, or a
// single action. What the row does goes back to the panel's model by the row's id.
Loader {
    id: root
    required property var row
    required property var panel
    property var blocker
    property var theme

    visible: root.row.shown
    sourceComponent: {
        switch (root.row.kind) {
        case "header":
            return headerRow;
        case "divider":
            return dividerRow;
        case "lock":
            return lockRow;
        case "section":
            return sectionRow;
        case "group":
            return groupRow;
        case "quit":
            return quitRow;
        default:
            return leafRow;
        }
    }

    Component {
        id: headerRow
        MenuStatusHeader {
            objectName: root.row.rowId
            blocker: root.blocker
            theme: root.theme
        }
    }
    Component {
        id: dividerRow
        MenuDivider {
            theme: root.theme
        }
    }
    Component {
        id: lockRow
        MenuLockRow {
            objectName: root.row.rowId
            theme: root.theme
            title: root.row.title
            symbol: root.row.symbol
            tint: root.row.tint
            onClicked: root.panel.activateRow(root.row.rowId)
        }
    }
    Component {
        id: sectionRow
        MenuSection {
            id: section
            objectName: root.row.rowId
            theme: root.theme
            title: root.row.title
            systemImage: root.row.symbol
            isOpen: root.row.on
            onIsOpenEdited: value => root.panel.setRowOn(root.row.rowId, value)

            Repeater {
                model: root.row.rows
                delegate: MenuLeafRow {
                    required property var modelData
                    row: modelData
                    width: section.width
                    panel: root.panel
                    theme: root.theme
                }
            }
        }
    }
    // The action group: its rows between a little padding above and below.
    Component {
        id: groupRow
        Column {
            id: group
            topPadding: 3
            bottomPadding: 3
            spacing: 0
            Repeater {
                model: root.row.rows
                delegate: MenuLeafRow {
                    required property var modelData
                    row: modelData
                    width: group.width
                    panel: root.panel
                    theme: root.theme
                }
            }
        }
    }
    Component {
        id: quitRow
        MenuQuitRow {
            objectName: root.row.rowId
            theme: root.theme
        }
    }
    Component {
        id: leafRow
        MenuLeafRow {
            row: root.row
            panel: root.panel
            theme: root.theme
        }
    }
}
