import QtQuick
import Vexa

// The media under a post comment's text: the advert picture with its corner label, else the
// pictures in a grid of three, else the video's cover with the play icon. Taps first close the
// host's open input (guarded).
Item {
    id: media
    property PostCommentRowState rowState
    // function(action): runs action unless the tap only closed the host's input.
    property var guarded: function(action) { action() }
    readonly property bool hasAdvert: rowState !== null && Object.keys(rowState.advert).length > 0
    readonly property bool hasVideo: rowState !== null && Object.keys(rowState.video).length > 0
    readonly property var pictures: rowState ? rowState.pictures : []
    readonly property size advertSize: hasAdvert ? rowState.advertSize(rowState.advert, width) : Qt.size(0, 0)
    readonly property bool showsPictures: !hasAdvert && pictures.length > 0
    readonly property bool showsVideo: !hasAdvert && pictures.length === 0 && hasVideo
    readonly property real spacing: StyleTheme.w(5)
    readonly property real cell: (width - 2 * spacing) / 3
    readonly property int pictureRows: Math.ceil(pictures.length / 3)
    // From the media alone: what the row shows decides whether it is visible at all.
    implicitHeight: hasAdvert ? advertSize.height
                  : showsPictures ? pictureRows * cell + (pictureRows - 1) * spacing
                  : showsVideo ? width / 2 * 9 / 16 : 0

    function open(route) {
        media.guarded(function () { GoSplitRouters.prepJumpRoute(route) })
    }

    NetImageTool {
        id: advert
        objectName: "commentAdvert"
        visible: media.hasAdvert
        width: media.advertSize.width
        height: media.advertSize.height
        radius: StyleTheme.w(3)
        address: media.hasAdvert ? (media.rowState.advert.media_url || media.rowState.advert.cover || "") : ""
        Rectangle {
            anchors.right: parent.right
            anchors.top: parent.top
            width: advertLabel.implicitWidth + StyleTheme.w(10)
            height: StyleTheme.w(18)
            color: StyleTheme.red246Color
            Text {
                id: advertLabel
                anchors.centerIn: parent
                text: Utils.txt("gangao")
                color: "white"
                font.pixelSize: StyleTheme.sp(10)
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: media.guarded(function () { Utils.openRoute(media.rowState.advertRoute()) })
        }
    }

    Grid {
        id: grid
        objectName: "commentPictures"
        visible: media.showsPictures
        width: media.width
        columns: 3
        spacing: media.spacing
        Repeater {
            model: media.showsPictures ? media.pictures : []
            delegate: NetImageTool {
                objectName: "commentPicture"
                width: media.cell; height: width
                radius: StyleTheme.w(3)
                address: modelData
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: media.open(media.rowState.previewRoute(index))
                }
            }
        }
    }

    NetImageTool {
        id: video
        objectName: "commentVideo"
        visible: media.showsVideo
        width: media.width / 2
        height: width * 9 / 16
        radius: StyleTheme.w(3)
        address: media.hasVideo ? (media.rowState.video.cover || "") : ""
        Rectangle { anchors.fill: parent; radius: parent.radius; color: "#1F000000" }
        LocalPNG {
            anchors.centerIn: parent
            name: "ko_play_n"
            width: StyleTheme.w(30); height: width
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: media.open(media.rowState.videoRoute())
        }
    }
}
