import QtQuick
import QtQuick.Layouts
import Pulcro

// The top of the panel: lock state badge, title, subtitle or count, status dot, and the progress
// bar while any key is cleaned.
Item {
    id: root
    required property var blocker
    property var theme

    readonly property string rowKind: "header"
    readonly property string title: model.title
    readonly property color stateColor: model.stateColor

    implicitWidth: 290
    implicitHeight: column.implicitHeight + 20

    MenuStatusHeaderModel {
        id: model
        blocker: root.blocker
        theme: root.theme
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Item {
                objectName: "headerBadge"
                implicitWidth: 40
                implicitHeight: 40
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: root.stateColor
                    opacity: 0.15
                }
                Symbol {
                    anchors.centerIn: parent
                    name: model.symbol
                    size: 18
                    color: root.stateColor
                }
            }

            // Takes the row's free width, so a long refusal wraps inside the panel.
            Column {
                Layout.alignment: Qt.AlignVCenter
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !visible
                    objectName: "headerTitle"
                    text: model.title
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: root.theme.label
                }
                Text {
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !visible
                    objectName: "headerSubtitle"
                    visible: !model.showsCount
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: model.subtitle
                    font.pixelSize: 10
                    color: model.showsRefusal ? root.theme.menuWarningColor : root.theme.secondaryLabel
                }
                Row {
                    visible: model.showsCount
                    spacing: 4
                    Text {
                        text: model.countLabel
                        font.pixelSize: 10
                        color: root.theme.secondaryLabel
                    }
                    MenuTabularText {
                        objectName: "headerCount"
                        text: model.countText
                        pixelSize: 10
                        color: root.theme.secondaryLabel
                    }
                }
            }

            Item {
                objectName: "headerDot"
                implicitWidth: 8
                implicitHeight: 8
                SoftShadow {
                    anchors.fill: parent
                    radius: 4
                    blur: 4
                    color: Qt.rgba(root.stateColor.r, root.stateColor.g, root.stateColor.b, 0.6)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 4
                    color: root.stateColor
                }
            }
        }

        Item {
            objectName: "headerProgress"
            visible: model.showsProgress
            Layout.fillWidth: true
            implicitHeight: 4
            readonly property real value: model.progress
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: root.theme.tertiaryLabel
                opacity: 0.5
            }
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, parent.value))
                height: parent.height
                radius: height / 2
                color: root.theme.green
            }
        }
    }
}
