import QtQuick
import Pulcro

// A symbol that pulses (fades gently out and back in, continuously) while `pulsing` is true.
Symbol {
    id: root
    property bool pulsing: false

    SequentialAnimation on opacity  {
        running: root.pulsing
        loops: Animation.Infinite
        alwaysRunToEnd: false
        NumberAnimation {
            from: 1
            to: 0.35
            duration: 750
            easing.type: Easing.InOutSine
        }
        NumberAnimation {
            from: 0.35
            to: 1
            duration: 750
            easing.type: Easing.InOutSine
        }
        onRunningChanged: if (!running)
            root.opacity = 1
    }
}
