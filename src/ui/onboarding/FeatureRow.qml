import QtQuick
import QtQuick.Layouts
import Pulcro

// One row of the feature page: a tinted tile with the symbol, then the title and description.
Rectangle {
    id: row
    required property var feature
    // The description's ink, readable on the row's fill.
    property color descriptionColor: "white"
    radius: 12
    implicitHeight: layout.implicitHeight + 24

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 12
        spacing: 14
        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 42
            Layout.preferredHeight: 42
            radius: 10
            color: row.feature.tileColor
            Symbol {
                anchors.centerIn: parent
                name: row.feature.symbol
                size: 17
                color: row.feature.color
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 3
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: !visible
                Layout.fillWidth: true
                text: row.feature.title
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: "white"
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: !visible
                Layout.fillWidth: true
                text: row.feature.description
                wrapMode: Text.WordWrap
                font.pixelSize: 12
                color: row.descriptionColor
            }
        }
    }
}
