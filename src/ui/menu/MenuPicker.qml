pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pulcro

// The pop-up picker of a control row over {raw, displayName} entries. It shows the entry at
// currentIndex (none when -1) and reports only the user's choice, so a stored value that
// matches no entry stays as it is until the user picks one.
ComboBox {
    id: root
    property var theme
    property string label
    property color accent: root.theme.blue
    // The fill of the opened list.
    property color surface

    signal picked(string raw)

    textRole: "displayName"
    valueRole: "raw"
    focusPolicy: Qt.TabFocus
    FocusRing {
        target: root
        ink: root.theme.menuFocusRingColor
        targetRadius: 5
    }
    font.pixelSize: 11
    displayText: currentIndex >= 0 ? currentText : ""
    Accessible.name: root.label
    Accessible.ignored: !visible
    onActivated: index => root.picked(valueAt(index))

    leftPadding: 6
    rightPadding: 16
    implicitHeight: 20
    implicitWidth: widestLabel + leftPadding + rightPadding

    FontMetrics {
        id: fm
        font: root.font
    }
    // The widest label, so the button keeps its size whatever is selected.
    readonly property real widestLabel: {
        let w = 0;
        const m = root.model;
        for (let i = 0; m && i < m.length; ++i)
            w = Math.max(w, fm.advanceWidth(m[i].displayName));
        return Math.ceil(w);
    }

    background: Rectangle {
        radius: 5
        color: Qt.rgba(root.theme.label.r, root.theme.label.g, root.theme.label.b, root.pressed ? 0.18 : 0.10)
        border.width: 0.5
        border.color: root.theme.tertiaryLabel
    }
    contentItem: Text {
        text: root.displayText
        font: root.font
        color: root.theme.label
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: Symbol {
        x: root.width - width - 5
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.right"
        rotation: 90
        size: 8
        color: root.theme.secondaryLabel
    }

    delegate: ItemDelegate {
        id: entry
        required property var modelData
        required property int index
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: 22
        highlighted: root.highlightedIndex === index
        contentItem: Text {
            text: entry.modelData.displayName
            font: root.font
            color: entry.highlighted ? "white" : root.theme.label
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 4
            color: entry.highlighted ? root.accent : "transparent"
        }
    }
    // The list opens under the button, aligned on its right edge: the button sits at the
    // panel's right side and a wider list grows to the left, inside the panel.
    popup: Popup {
        x: root.width - width
        y: root.height + 2
        width: Math.max(root.width, root.widestLabel + 32)
        implicitHeight: contentItem.implicitHeight + 8
        padding: 4
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: root.popup.visible ? root.delegateModel : null
            currentIndex: root.highlightedIndex
        }
        background: Rectangle {
            radius: 6
            color: root.surface
            border.width: 0.5
            border.color: root.theme.tertiaryLabel
        }
    }
}
