import QtQuick
import Vexa

// An in-text picture, contained in the body's width. With a "class" its tap follows its route
// record; without one it opens the picture viewer at this picture.
Item {
    id: block_
    property var block
    property var body
    readonly property bool routed: block ? block.cls !== "" : false
    // Until the picture knows its size, the size the body gives (or a 16:9 box) holds its place,
    // so the text below does not jump as pictures arrive.
    readonly property real givenHeight: block && block.width > 0 && block.height > 0
        ? Math.min(width, block.width) * block.height / block.width : width * 9 / 16
    implicitHeight: (picture.loaded ? picture.drawnHeight : picture.failed ? StyleTheme.w(46) : givenHeight) + StyleTheme.w(6)

    NetImageTool {
        id: picture
        objectName: "htmlImage"
        width: parent.width
        height: parent.height - StyleTheme.w(6)
        address: block_.block ? block_.block.src : ""
        fit: "contain"
        showsFailure: true
    }
    MouseArea {
        objectName: "htmlImageTap"
        anchors.fill: picture
        cursorShape: Qt.PointingHandCursor
        onClicked: block_.routed ? block_.body.openRouter(block_.block.router) : block_.body.openPicture(block_.block.src)
    }
}
