import QtQuick
import Vexa

// A video of the body as its cover with a play mark; the tap opens the player.
Item {
    id: block_
    property var block
    property var body
    readonly property real boxWidth: Math.min(width, StyleTheme.contentWidth)
    implicitHeight: boxWidth * 9 / 16 + StyleTheme.w(6)

    Item {
        objectName: "htmlVideo"
        width: block_.boxWidth
        height: width * 9 / 16
        NetImageTool {
            anchors.fill: parent
            address: block_.block ? block_.block.pic : ""
            fit: "cover"
        }
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.12)
        }
        LocalPNG {
            anchors.centerIn: parent
            width: StyleTheme.w(40); height: width
            name: "ko_play_n"
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: block_.body.openVideo(block_.block.pic, block_.block.src)
        }
    }
}
