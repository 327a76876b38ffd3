import QtQuick
import Pulcro

// The main window: ContentView over the whole window. The window manager draws the frame and
// its title, the program's name, which is also what a screen reader calls the window.
Window {
    id: window
    required property var viewModel
    // The application shell: the "onboardingComplete" flag and the settings store.
    required property var shell
    readonly property var blocker: viewModel.blocker

    width: 920
    height: 520
    // Never larger than the screen's free area, whatever the scale factor: the content scales
    // down to fit a smaller window.
    minimumWidth: Math.min(860, Screen.desktopAvailableWidth > 0 ? Screen.desktopAvailableWidth : 860)
    minimumHeight: Math.min(460, Screen.desktopAvailableHeight > 0 ? Screen.desktopAvailableHeight : 460)
    visible: true
    title: "Pulcro"
    color: viewModel.palette.chassisGradientBottom

    // The platform's quit shortcut, from every window of the program (the panel is made only
    // while it is open; this window lives as long as the program).
    Shortcut {
        sequence: MenuShortcuts.quitSequence
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }

    // While the introduction is shown nothing under it takes the focus, a click or a screen
    // reader's attention: it is disabled at once and hidden as soon as the introduction covers
    // it whole.
    ContentView {
        id: content
        objectName: "contentView"
        anchors.fill: parent
        viewModel: window.viewModel
        enabled: !introduction.wanted
        visible: !introduction.wanted || introduction.opacity < 1
    }

    // The introduction, above the main view while it has not been completed; it fades in and
    // out over 0.5 s, and each time it comes back it is a new introduction. Its file is read only
    // while it is shown: a start with the introduction done loads nothing of it.
    Loader {
        id: introduction
        objectName: "introductionOverlay"
        readonly property bool wanted: !window.shell.onboardingComplete
        readonly property bool needed: wanted || opacity > 0
        anchors.fill: parent
        z: 1
        opacity: wanted ? 1 : 0
        visible: opacity > 0
        Behavior on opacity  {
            NumberAnimation {
                duration: 500
                easing.type: Easing.OutQuad
            }
        }
        function follow() {
            if (!needed)
                source = "";
            else if (!item)
                setSource(Qt.resolvedUrl("onboarding/OnboardingView.qml"), {
                        "model": window.shell.newIntroduction(),
                        "theme": window.viewModel.palette,
                        "onboardingComplete": window.shell.onboardingComplete
                    });
        }
        onNeededChanged: follow()
        Component.onCompleted: follow()

        Binding {
            target: introduction.item
            when: introduction.item !== null
            property: "onboardingComplete"
            value: window.shell.onboardingComplete
        }
        // The view's type is not named here: naming it would load its file with this one.
        Connections {
            target: introduction.item
            function onOnboardingCompleteChanged() {
                const complete = introduction.item["onboardingComplete"];
                if (complete !== window.shell.onboardingComplete)
                    window.shell.onboardingComplete = complete;
            }
        }
    }
}
