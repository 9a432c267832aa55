import QtQuick
import QtQuick.Shapes
import Vexa

// One episode of the grid: its number, coloured by state (current, announced, other), and a
// price tag while it is not paid for.
Rectangle {
    id: tile
    objectName: "episodeTile"
    // The state's tile map: "number", "pre", "paid", "price", "current".
    property var episode: ({})
    signal tapped()
    height: width * 37 / 46
    radius: StyleTheme.w(6)
    color: tile.episode.pre ? StyleTheme.gray238Color : StyleTheme.red255Color

    Text {
        objectName: "episodeNumber"
        anchors.centerIn: parent
        text: String(tile.episode.number || "")
        color: tile.episode.current ? StyleTheme.red246Color : tile.episode.pre ? "#FFD1D1D1" : StyleTheme.black31Color
        font.pixelSize: StyleTheme.sp(12)
        font.weight: Font.Medium
    }
    // Rounded at its top-right and bottom-left corners, on the red gradient.
    Shape {
        id: priceTag
        objectName: "priceTag"
        visible: !tile.episode.paid
        anchors.right: parent.right
        anchors.top: parent.top
        width: price.implicitWidth + 2 * StyleTheme.w(3)
        height: StyleTheme.w(12)
        readonly property real r: Math.min(StyleTheme.w(6), height / 2)
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: priceTag.width; y2: 0
                GradientStop { position: 0; color: StyleTheme.gradRed[0] }
                GradientStop { position: 0.5; color: StyleTheme.gradRed[1] }
                GradientStop { position: 1; color: StyleTheme.gradRed[2] }
            }
            startX: 0; startY: 0
            PathLine { x: priceTag.width - priceTag.r; y: 0 }
            PathArc { x: priceTag.width; y: priceTag.r; radiusX: priceTag.r; radiusY: priceTag.r }
            PathLine { x: priceTag.width; y: priceTag.height }
            PathLine { x: priceTag.r; y: priceTag.height }
            PathArc { x: 0; y: priceTag.height - priceTag.r; radiusX: priceTag.r; radiusY: priceTag.r }
            PathLine { x: 0; y: 0 }
        }
        Text {
            id: price
            anchors.centerIn: parent
            text: tile.episode.price || ""
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: StyleTheme.sp(7)
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: tile.episode.pre ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: tile.tapped()
    }
}
