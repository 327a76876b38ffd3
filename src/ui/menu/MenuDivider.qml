import QtQuick

// The thin separator line across the panel between groups of rows.
Rectangle {
    property var theme
    readonly property string rowKind: "divider"
    implicitWidth: 290
    implicitHeight: 1
    color: theme ? theme.tertiaryLabel : "transparent"
    opacity: 0.5
}
