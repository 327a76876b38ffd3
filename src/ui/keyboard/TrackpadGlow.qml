import QtQuick
import QtQuick.Shapes
import Pulcro

// The trackpad's glow: a rounded rectangle of the view's size filled with the model's diagonal
// gradient. Loaded by the view only while the glow shows.
Shape {
    id: glow
    // The VirtualTrackpadView it lies in.
    required property VirtualTrackpadView view

    ShapePath {
        readonly property real r: glow.view.cornerRadius
        strokeWidth: -1
        fillGradient: LinearGradient {
            x1: 0
            y1: 0
            x2: glow.view.width
            y2: glow.view.height
            GradientStop {
                position: 0
                color: glow.view.model.glowTopLeft
            }
            GradientStop {
                position: 1
                color: glow.view.model.glowBottomRight
            }
        }
        startX: r
        startY: 0
        PathLine {
            x: glow.view.width - glow.view.cornerRadius
            y: 0
        }
        PathArc {
            x: glow.view.width
            y: glow.view.cornerRadius
            radiusX: glow.view.cornerRadius
            radiusY: glow.view.cornerRadius
        }
        PathLine {
            x: glow.view.width
            y: glow.view.height - glow.view.cornerRadius
        }
        PathArc {
            x: glow.view.width - glow.view.cornerRadius
            y: glow.view.height
            radiusX: glow.view.cornerRadius
            radiusY: glow.view.cornerRadius
        }
        PathLine {
            x: glow.view.cornerRadius
            y: glow.view.height
        }
        PathArc {
            x: 0
            y: glow.view.height - glow.view.cornerRadius
            radiusX: glow.view.cornerRadius
            radiusY: glow.view.cornerRadius
        }
        PathLine {
            x: 0
            y: glow.view.cornerRadius
        }
        PathArc {
            x: glow.view.cornerRadius
            y: 0
            radiusX: glow.view.cornerRadius
            radiusY: glow.view.cornerRadius
        }
    }
}
