import QtQuick
import Vexa

// A user's avatar (Utils.userThumbWidget): the picture in a circle of bsize - 8 units, the
// avatar frame ("thumb_bg") over the whole square, and a tap that opens the user's page.
// With onOpen given, the tap hands it a function that opens the page instead.
Item {
    id: thumb
    property var user: ({})
    property real bsize: 38
    property var onOpen
    width: StyleTheme.w(bsize)
    height: width

    function openUserPage() {
        const aff = parseInt(thumb.user.aff || 0)
        if (aff !== 0)
            GoSplitRouters.prepJumpRoute("/mineotherusercenter/" + aff)
    }

    NetImageTool {
        objectName: "avatarPicture"
        anchors.centerIn: parent
        width: StyleTheme.w(thumb.bsize - 8)
        height: width
        radius: width / 2
        address: Utils.getPICURL(thumb.user || {})
    }
    NetImageTool {
        objectName: "avatarFrame"
        anchors.fill: parent
        visible: (thumb.user.thumb_bg || "") !== ""
        address: thumb.user.thumb_bg || ""
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: typeof thumb.onOpen === "function" ? thumb.onOpen(thumb.openUserPage) : thumb.openUserPage()
    }
}
