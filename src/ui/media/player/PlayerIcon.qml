import QtQuick
import QtQuick.Shapes

// The player's signs, drawn so they stay sharp at any scale: "play", "pause", "replay" and
// "error".
Item {
    id: icon
    property string name: "play"
    property color color: "white"
    width: 36
    height: 36

    Shape {
        anchors.fill: parent
        visible: icon.name === "play"
        ShapePath {
            fillColor: icon.color
            strokeColor: "transparent"
            startX: icon.width * 0.33; startY: icon.height * 0.21
            PathLine { x: icon.width * 0.79; y: icon.height * 0.5 }
            PathLine { x: icon.width * 0.33; y: icon.height * 0.79 }
            PathLine { x: icon.width * 0.33; y: icon.height * 0.21 }
        }
    }
    Repeater {
        model: icon.name === "pause" ? [0.25, 0.58] : []
        Rectangle {
            required property real modelData
            x: icon.width * modelData
            y: icon.height * 0.21
            width: icon.width * 0.17
            height: icon.height * 0.58
            color: icon.color
        }
    }
    Shape {
        anchors.fill: parent
        visible: icon.name === "replay"
        // An open circle turning back on itself, with the arrow head at its start.
        ShapePath {
            fillColor: "transparent"
            strokeColor: icon.color
            strokeWidth: icon.width * 0.09
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: icon.width / 2; centerY: icon.height * 0.54
                radiusX: icon.width * 0.3; radiusY: radiusX
                startAngle: -90; sweepAngle: -270
            }
        }
        ShapePath {
            fillColor: icon.color
            strokeColor: "transparent"
            startX: icon.width * 0.5; startY: icon.height * 0.08
            PathLine { x: icon.width * 0.5; y: icon.height * 0.40 }
            PathLine { x: icon.width * 0.30; y: icon.height * 0.24 }
            PathLine { x: icon.width * 0.5; y: icon.height * 0.08 }
        }
    }
    Rectangle {
        visible: icon.name === "error"
        anchors.centerIn: parent
        width: icon.width * 0.84
        height: width
        radius: width / 2
        color: icon.color
        // The mark is cut into the disc by drawing it in the shade behind the sign.
        Rectangle {
            x: (parent.width - width) / 2; y: parent.height * 0.22
            width: parent.width * 0.12; height: parent.height * 0.38
            color: "#8C000000"
        }
        Rectangle {
            x: (parent.width - width) / 2; y: parent.height * 0.68
            width: parent.width * 0.12; height: width
            color: "#8C000000"
        }
    }
}
