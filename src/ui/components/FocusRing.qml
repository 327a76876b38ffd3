import QtQuick

// The keyboard focus of a control: a ring just outside its edge, shown while the control has the
// focus, in a colour that stands out at 3:1 from what lies around it (the palette's ring colour
// for that surface).
Rectangle {
    id: ring
    // The control whose focus is shown; the ring is laid over it.
    required property Item target
    property color ink
    property real gap: 2
    property real targetRadius: 6
    // Whether the focus is shown; a control that tells keyboard focus from any other passes its
    // visualFocus.
    property bool shown: ring.target.activeFocus

    parent: ring.target
    anchors.fill: parent
    anchors.margins: -ring.gap
    radius: ring.targetRadius + ring.gap
    color: "transparent"
    border.width: 2
    border.color: ring.ink
    visible: ring.shown
    z: 100
}
