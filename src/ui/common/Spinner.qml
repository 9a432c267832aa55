import QtQuick
import QtQuick.Shapes
import Vexa

// A circular activity indicator: an arc that turns.
Item {
    id: spinner
    property color color: StyleTheme.red246Color
    property real strokeWidth: StyleTheme.w(2)
    property bool running: visible
    implicitWidth: StyleTheme.w(20)
    implicitHeight: implicitWidth

    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: spinner.color
            strokeWidth: spinner.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: spinner.width / 2
                centerY: spinner.height / 2
                radiusX: (spinner.width - spinner.strokeWidth) / 2
                radiusY: radiusX
                startAngle: 0
                sweepAngle: 270
            }
        }
        RotationAnimator on rotation {
            from: 0; to: 360
            duration: 900
            loops: Animation.Infinite
            running: spinner.running
        }
    }
}
