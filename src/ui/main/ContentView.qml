import QtQuick
import Pulcro

// The main window's content: the Mac with its keyboard well, the header and the footer.
Item {
    id: root
    required property var viewModel
    readonly property var theme: viewModel.palette

    // Spring of response 0.35 s without bounce, as an eased change of the same length.
    readonly property int headerDuration: 350

    Component.onCompleted: root.viewModel.viewShown()

    // A pale backdrop under a footer text where the body alone would not let it read.
    component FooterChip: Rectangle {
        radius: height / 2
        color: root.theme.footerChipColor
    }

    // Background: the chassis and its sheen.
    Rectangle {
        objectName: "chassis"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: root.theme.chassisGradientTop
            }
            GradientStop {
                position: root.theme.chassisGradientMiddleLocation
                color: root.theme.chassisGradientMiddle
            }
            GradientStop {
                position: 1
                color: root.theme.chassisGradientBottom
            }
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: parent.height * 0.18
        gradient: Gradient {
            GradientStop {
                position: 0
                color: root.theme.sheenTopColor
            }
            GradientStop {
                position: 1
                color: "transparent"
            }
        }
    }

    // The bands keep their sizes in a window of at least 860 × 460; in a smaller one (a large
    // scale factor on a small screen) they scale down as a whole to fit.
    Column {
        id: bands
        objectName: "bands"
        anchors.centerIn: parent
        width: parent.width / scale
        scale: Math.min(1, root.width / 860, root.height / Math.max(1, bands.naturalHeight))
        readonly property real naturalHeight: header.height + band.height + footer.height

        // Header.
        Item {
            id: header
            width: parent.width
            // As tall with the capsule as without: the picture does not move when a lock starts.
            height: Math.max(headerRow.implicitHeight, capsule.implicitHeight) + 18 + 14

            // The title on the left; the capsule (while locked) and the buttons on the right, in a
            // row that closes up over whichever is hidden.
            Item {
                id: headerRow
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                anchors.topMargin: 18
                anchors.bottomMargin: 14
                implicitHeight: Math.max(headerTitle.implicitHeight, headerEnd.implicitHeight)

                // Each part on whole pixels, centred as Qt Quick Layouts centre (rounding halves up).
                Row {
                    id: headerTitle
                    y: Math.round((parent.height - height) / 2)
                    spacing: 8
                    Item {
                        width: 8
                        height: 8
                        anchors.verticalCenter: parent.verticalCenter
                        property color dot: root.viewModel.statusDotColor
                        property color glow: root.viewModel.statusGlowColor
                        Behavior on dot  {
                            ColorAnimation {
                                duration: 300
                                easing.type: Easing.InOutQuad
                            }
                        }
                        Behavior on glow  {
                            ColorAnimation {
                                duration: 300
                                easing.type: Easing.InOutQuad
                            }
                        }
                        SoftShadow {
                            anchors.fill: parent
                            radius: 4
                            blur: 4
                            color: parent.glow
                        }
                        Rectangle {
                            objectName: "statusDot"
                            anchors.fill: parent
                            radius: 4
                            color: parent.dot
                        }
                    }
                    Text {
                        objectName: "appTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.viewModel.title
                        color: root.theme.titleColor
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        textFormat: Text.PlainText
                    }
                }

                Row {
                    id: headerEnd
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    spacing: 16

                    Rectangle {
                        id: capsule
                        objectName: "progressCapsule"
                        width: Math.ceil(implicitWidth)
                        y: Math.round((parent.height - height) / 2)
                        readonly property bool shown: root.viewModel.isLocked
                        opacity: shown ? 1 : 0
                        scale: shown ? 1 : 0.9
                        visible: opacity > 0
                        Behavior on opacity  {
                            NumberAnimation {
                                duration: root.headerDuration
                                easing.type: Easing.OutCubic
                            }
                        }
                        Behavior on scale  {
                            NumberAnimation {
                                duration: root.headerDuration
                                easing.type: Easing.OutCubic
                            }
                        }
                        Accessible.role: Accessible.ProgressBar
                        Accessible.name: root.viewModel.progressDescription
                        Accessible.ignored: !visible
                        implicitWidth: capsuleRow.implicitWidth + 24
                        implicitHeight: capsuleRow.implicitHeight + 12
                        radius: height / 2
                        color: root.theme.capsuleMaterialColor

                        Row {
                            id: capsuleRow
                            anchors.centerIn: parent
                            spacing: 8
                            Text {
                                objectName: "percentText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.viewModel.percentText
                                color: root.theme.capsuleTextColor
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                textFormat: Text.PlainText
                            }
                            Item {
                                id: progressBar
                                objectName: "progressBar"
                                anchors.verticalCenter: parent.verticalCenter
                                width: 100
                                height: 4
                                property real value: root.viewModel.progressFraction
                                Behavior on value  {
                                    NumberAnimation {
                                        duration: 300
                                        easing.type: Easing.InOutQuad
                                    }
                                }
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 2
                                    color: root.viewModel.progressTrackColor
                                }
                                Rectangle {
                                    objectName: "progressFill"
                                    width: parent.width * Math.max(0, Math.min(1, progressBar.value))
                                    height: parent.height
                                    radius: 2
                                    color: root.theme.green
                                }
                            }
                            Text {
                                objectName: "cleanedCount"
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.viewModel.countText
                                color: root.theme.capsuleCountColor
                                font.pixelSize: 11
                                textFormat: Text.PlainText
                            }
                        }
                    }

                    PlainButton {
                        id: lockButton
                        objectName: "lockButton"
                        Accessible.ignored: !visible
                        width: Math.ceil(implicitWidth)
                        y: Math.round((parent.height - height) / 2)
                        leftPadding: 10
                        rightPadding: 10
                        topPadding: 4
                        bottomPadding: 4
                        text: root.viewModel.lockButtonText
                        contentItem: lockButtonContent
                        background: lockButtonFill
                        onClicked: root.viewModel.toggleLock()
                        Rectangle {
                            id: lockButtonFill
                            anchors.fill: parent
                            implicitHeight: 22
                            radius: 6
                            color: lockButton.down ? root.theme.faded(root.viewModel.lockButtonFill, 0.8) : root.viewModel.lockButtonFill
                            Behavior on color  {
                                ColorAnimation {
                                    duration: root.headerDuration
                                }
                            }
                        }
                        Row {
                            id: lockButtonContent
                            spacing: 5
                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: root.viewModel.lockButtonSymbol
                                size: 11
                                color: root.viewModel.buttonLabelColor
                            }
                            Text {
                                objectName: "lockButtonText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.viewModel.lockButtonText
                                color: root.viewModel.buttonLabelColor
                                font.pixelSize: 12
                                font.weight: Font.Medium
                                textFormat: Text.PlainText
                            }
                        }
                        FocusRing {
                            target: lockButton
                            ink: root.theme.focusRingColor
                        }
                    }

                    PlainButton {
                        id: optionsButton
                        objectName: "optionsButton"
                        width: Math.ceil(implicitWidth)
                        y: Math.round((parent.height - height) / 2)
                        readonly property bool shown: !root.viewModel.isLocked
                        opacity: shown ? 1 : 0
                        visible: opacity > 0
                        enabled: shown
                        Behavior on opacity  {
                            NumberAnimation {
                                duration: root.headerDuration
                                easing.type: Easing.OutCubic
                            }
                        }
                        // The menu gives the focus back when it closes, shown again if it came by keyboard.
                        property bool openedByKeyboard: false
                        contentItem: optionsButtonContent
                        Accessible.role: Accessible.ButtonMenu
                        Accessible.name: qsTr("Opciones")
                        Accessible.ignored: !visible
                        Keys.onDownPressed: optionsButton.clicked()
                        onClicked: {
                            // Built on first use: the menu costs start-up time and memory.
                            if (!optionsMenuHolder.item)
                                optionsMenuHolder.setSource(Qt.resolvedUrl("OptionsMenu.qml"), {
                                        "viewModel": root.viewModel,
                                        "parent": optionsButton
                                    });
                            const menu = optionsMenuHolder.item;
                            openedByKeyboard = visualFocus;
                            menu.opened ? menu.close() : menu.open();
                        }
                        Row {
                            id: optionsButtonContent
                            spacing: 5
                            Rectangle {
                                objectName: "swatch"
                                anchors.verticalCenter: parent.verticalCenter
                                width: 8
                                height: 8
                                radius: 4
                                color: root.theme.swatchColor
                                border.width: 0.5
                                border.color: root.viewModel.swatchRingColor
                            }
                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "slider.horizontal.3"
                                size: 13
                                color: root.theme.secondaryTextColor
                            }
                        }
                        FocusRing {
                            target: optionsButton
                            ink: root.theme.focusRingColor
                            shown: optionsButton.visualFocus
                        }
                        // The menu is read from its file on first use: naming its type here would
                        // load it, and Qt Quick Controls with it, at every start.
                        Loader {
                            id: optionsMenuHolder
                            onLoaded: {
                                const menu = optionsMenuHolder.item;
                                menu.x = Qt.binding(() => optionsButton.width - menu.width);
                                menu.y = Qt.binding(() => optionsButton.height + 6);
                            }
                        }
                        Connections {
                            target: optionsMenuHolder.item
                            function onClosed() {
                                optionsButton.takeFocus(optionsButton.openedByKeyboard);
                            }
                        }
                    }
                }
            }
        }

        // Keyboard band: grille, well, grille.
        Item {
            id: band
            width: parent.width
            height: well.height

            SpeakerGrille {
                objectName: "leftGrille"
                viewModel: root.viewModel
                x: 14
                width: 20
                height: band.height
            }

            Item {
                id: well
                objectName: "well"
                x: 14 + 20 + 6
                width: band.width - 2 * (14 + 20 + 6)
                height: wellColumn.height + 24
                // The trackpad keeps its 120 when the window is tall enough and shrinks otherwise,
                // down to 60 where its caption still fits; below that the bands scale down.
                readonly property real trackpadSide: Math.max(60, Math.min(120, root.height - header.height - footer.height - 24 - keyboardView.height - 8))

                SoftShadow {
                    anchors.fill: parent
                    radius: 10
                    blur: 14
                    offsetY: 5
                    layers: 6
                    color: root.viewModel.wellShadowColor
                }
                Rectangle {
                    objectName: "wellFill"
                    anchors.fill: parent
                    radius: 10
                    color: root.theme.wellColor
                }
                // The rim: the rim gradient showing in a 0.5 ring, 0.5 inside the well's edge.
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 0.5
                    radius: 9.5
                    gradient: Gradient {
                        GradientStop {
                            position: 0
                            color: root.theme.wellRimTop
                        }
                        GradientStop {
                            position: 1
                            color: root.theme.wellRimBottom
                        }
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 1
                    radius: 9
                    color: root.theme.wellColor
                }

                Column {
                    id: wellColumn
                    x: 14
                    y: 12
                    width: parent.width - 28
                    spacing: 8

                    // One picture for assistive technology, which hears the progress.
                    VirtualKeyboardView {
                        id: keyboardView
                        objectName: "keyboard"
                        Accessible.role: Accessible.Graphic
                        Accessible.name: qsTr("Teclado")
                        Accessible.description: root.viewModel.progressDescription
                        Accessible.ignored: !visible
                        width: parent.width
                        model: root.viewModel.keyboard
                        opacity: root.viewModel.keyboardOpacity
                        Behavior on opacity  {
                            NumberAnimation {
                                duration: 400
                                easing.type: Easing.InOutQuad
                            }
                        }
                    }
                    VirtualTrackpadView {
                        objectName: "trackpad"
                        visible: root.viewModel.showsTrackpad
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: well.trackpadSide
                        height: well.trackpadSide
                        model: root.viewModel.trackpad
                        opacity: root.viewModel.trackpadOpacity
                        Behavior on opacity  {
                            NumberAnimation {
                                duration: 400
                                easing.type: Easing.InOutQuad
                            }
                        }
                    }
                }
            }

            SpeakerGrille {
                objectName: "rightGrille"
                viewModel: root.viewModel
                x: band.width - 14 - 20
                width: 20
                height: band.height
            }
        }

        // Footer.
        Item {
            id: footer
            width: parent.width
            height: footerRow.implicitHeight + 10 + 16

            // The status line on the left, the permission warning (when shown) on the right.
            Item {
                id: footerRow
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                anchors.topMargin: 10
                anchors.bottomMargin: 16
                implicitHeight: Math.ceil(Math.max(footerStatus.implicitHeight, permissionWarning.visible ? permissionWarning.implicitHeight : 0))

                Item {
                    id: footerStatus
                    y: Math.round((parent.height - height) / 2)
                    implicitWidth: Math.max(lockedLine.implicitWidth, unlockedLine.implicitWidth)
                    implicitHeight: Math.max(lockedLine.implicitHeight, unlockedLine.implicitHeight)

                    FooterChip {
                        width: (root.viewModel.isLocked ? lockedLine.width : unlockedLine.width) + 16
                        height: parent.height + 6
                        x: -8
                        y: -3
                    }

                    Row {
                        id: lockedLine
                        objectName: "lockedStatusLine"
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        opacity: root.viewModel.isLocked ? 1 : 0
                        visible: opacity > 0
                        Behavior on opacity  {
                            NumberAnimation {
                                duration: 300
                                easing.type: Easing.InOutQuad
                            }
                        }
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "info.circle"
                            size: 11
                            color: root.theme.footerTextColor
                        }
                        Text {
                            objectName: "lockedHint"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.viewModel.lockedHint
                            textFormat: Text.StyledText
                            color: root.theme.footerTextColor
                            font.pixelSize: 12
                        }
                        Text {
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            Accessible.ignored: !visible
                            objectName: "unlockClickHint"
                            visible: root.viewModel.showsUnlockClickHint
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.viewModel.unlockClickHint
                            color: root.theme.footerTextColor
                            font.pixelSize: 12
                            textFormat: Text.PlainText
                        }
                    }
                    Row {
                        id: unlockedLine
                        objectName: "unlockedStatusLine"
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        opacity: root.viewModel.isLocked ? 0 : 1
                        visible: opacity > 0
                        Behavior on opacity  {
                            NumberAnimation {
                                duration: 300
                                easing.type: Easing.InOutQuad
                            }
                        }
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: root.viewModel.unlockedStatusSymbol
                            size: 11
                            color: root.viewModel.unlockedStatusColor
                        }
                        Text {
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            Accessible.ignored: !visible
                            objectName: "unlockedStatus"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.viewModel.unlockedStatus
                            color: root.viewModel.unlockedStatusColor
                            font.pixelSize: 12
                            textFormat: Text.PlainText
                        }
                    }
                }

                PlainButton {
                    id: permissionWarning
                    objectName: "permissionWarning"
                    anchors.right: parent.right
                    width: Math.ceil(implicitWidth)
                    y: Math.round((parent.height - height) / 2)
                    visible: root.viewModel.showsPermissionWarning
                    Accessible.ignored: !visible
                    text: root.viewModel.permissionWarning
                    contentItem: permissionWarningContent
                    onClicked: root.viewModel.openInputAccessSettings()
                    FooterChip {
                        x: -8
                        y: -3
                        width: permissionWarning.width + 16
                        height: permissionWarning.height + 6
                    }
                    Row {
                        id: permissionWarningContent
                        spacing: 4
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "exclamationmark.triangle.fill"
                            size: 11
                            color: root.theme.warningColor
                        }
                        Text {
                            objectName: "permissionWarningText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.viewModel.permissionWarning
                            color: root.theme.warningColor
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            textFormat: Text.PlainText
                        }
                    }
                    FocusRing {
                        target: permissionWarning
                        ink: root.theme.focusRingColor
                        targetRadius: height / 2
                    }
                }
            }
        }
    }
    // Before the first lock where the session offers two ways to take the keyboard; its file is
    // read only then.
    Loader {
        id: lockModeChoice
        objectName: "lockModeChoice"
        readonly property bool wanted: root.viewModel.asksLockMode
        anchors.fill: parent
        z: 10
        focus: wanted
        onWantedChanged: {
            if (wanted)
                setSource(Qt.resolvedUrl("LockModeChoice.qml"), {
                        "viewModel": root.viewModel
                    });
            else
                source = "";
        }
    }
}
