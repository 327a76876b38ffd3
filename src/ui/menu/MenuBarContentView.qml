pragma ComponentBehavior: Bound
import QtQuick
import Pulcro

// The panel of the tray item: status, lock, permission warning, options, appearance,
// review, update check and quit, drawn from the panel model's rows with the menu row types. Give it its model, the engine,
// the settings store, the shared palette and the update checker.
Rectangle {
    id: root
    required property var blocker
    required property var settings
    required property var theme
    required property MenuBarPanelModel panel
    property var updater: null

    // The panel window calls these as it is shown and hidden.
    function shown() {
        root.panel.panelShown();
    }
    function hidden() {
        root.panel.panelHidden();
    }

    implicitWidth: 290
    implicitHeight: column.implicitHeight
    width: 290
    color: root.panel.backgroundColor

    Binding {
        target: root.panel
        property: "hasUpdateController"
        value: root.updater ? root.updater.hasController : false
    }
    Binding {
        target: root.panel
        property: "canCheckForUpdates"
        value: root.updater ? root.updater.canCheckForUpdates : false
    }

    Connections {
        target: root.panel
        function onUpdateCheckRequested() {
            if (root.updater)
                root.updater.checkForUpdates();
        }
    }

    // The rows, their order and when each is shown come from the panel's model.
    Column {
        id: column
        width: root.width
        spacing: 0

        Repeater {
            model: root.panel.panelRows
            delegate: MenuPanelRow {
                required property var modelData
                row: modelData
                width: column.width
                panel: root.panel
                blocker: root.blocker
                theme: root.theme
            }
        }
    }
}
