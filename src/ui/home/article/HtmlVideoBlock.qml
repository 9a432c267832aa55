import QtQuick
import Vexa

// A video of the body as its cover with a play mark; the tap opens the player.
Item {
    id: block_
    property var block
    property var body
    readonly property real boxWidth: Math.min(width, StyleTheme.contentWidth)
    readonly property bool locked: block_.block && block_.block.src === "" && block_.body
                                   && typeof block_.body.lockedVideoTapped === "function"
    implicitHeight: notice.height + boxWidth * 9 / 16 + StyleTheme.w(6)

    // The notice's room is its text's height and a gap; the text itself keeps its own height, as
    // a text sized from its own lines lays them out again.
    Item {
        id: notice
        visible: block_.locked
        width: block_.boxWidth
        height: visible ? noticeText.implicitHeight + StyleTheme.w(6) : 0
        Text {
            id: noticeText
            objectName: "htmlVideoLocked"
            width: parent.width
            wrapMode: Text.Wrap
            text: Utils.txt("qsrtcjgn")
            color: StyleTheme.red246Color
            font.pixelSize: StyleTheme.sp(14)
        }
    }
    Item {
        objectName: "htmlVideo"
        y: notice.height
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
