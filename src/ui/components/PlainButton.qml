import QtQuick

// A button made of plain items, for the views that every start shows: a button of Qt Quick
// Controls brings the controls' style, its modules and their libraries into each start. It acts
// as one: a click, Space (on its release), Return or Enter, and a screen reader's press; only the
// keyboard gives it the focus. It is laid out as a control is: the item named contentItem fills
// the button inside the paddings; the one named background lies under it, placed by its own
// anchors; the implicit size is the larger of theirs.
Item {
    id: root
    property string text
    property Item contentItem
    property Item background
    property real leftPadding: 0
    property real rightPadding: 0
    property real topPadding: 0
    property real bottomPadding: 0
    // Held by the pointer or by Space.
    readonly property bool down: hit.pressed || spaceHeld
    // The focus came from the keyboard; focus given by takeFocus(false) (a menu closed by the
    // pointer, say) is not shown.
    readonly property bool visualFocus: activeFocus && !quietFocus
    property bool spaceHeld: false
    property bool quietFocus: false
    signal clicked

    function takeFocus(byKeyboard) {
        quietFocus = !byKeyboard;
        forceActiveFocus(byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason);
    }

    implicitWidth: Math.max(background ? background.implicitWidth : 0, (contentItem ? contentItem.implicitWidth : 0) + leftPadding + rightPadding)
    implicitHeight: Math.max(background ? background.implicitHeight : 0, (contentItem ? contentItem.implicitHeight : 0) + topPadding + bottomPadding)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.focusable: true
    Accessible.onPressAction: root.clicked()
    // A quiet focus stays quiet while the button keeps it (its window inactive, the button
    // disabled for a while); focus taken away and given back by the keyboard shows again.
    onFocusChanged: {
        if (!focus)
            quietFocus = false;
    }
    onActiveFocusChanged: {
        if (!activeFocus)
            spaceHeld = false;
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
            spaceHeld = true;
            event.accepted = true;
        }
    }
    Keys.onReleased: event => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat && spaceHeld) {
            spaceHeld = false;
            event.accepted = true;
            root.clicked();
        }
    }
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    Binding {
        target: root.contentItem
        property: "x"
        value: root.leftPadding
    }
    Binding {
        target: root.contentItem
        property: "y"
        value: root.topPadding
    }
    Binding {
        target: root.contentItem
        property: "width"
        value: root.width - root.leftPadding - root.rightPadding
    }
    Binding {
        target: root.contentItem
        property: "height"
        value: root.height - root.topPadding - root.bottomPadding
    }

    MouseArea {
        id: hit
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
