import QtQuick
import Vexa

// What stands above a post's comments: the title, the date, the body, the advert tiles, then
// the comments heading with the count (and the no-data view while there are no comments).
Item {
    id: header
    property var pageState
    // Taps that navigate ask the page first (its input closes on the first tap).
    property var tapAllowed: function() { return Utils.unFocusNode() }
    // A video kept for club members was tapped.
    signal lockedVideoTapped()
    readonly property var post: pageState ? pageState.post : ({})
    readonly property var qunAd: post.qun_ad || null
    readonly property var redbagAd: post.redbag_ad || null
    property bool noComments: false
    // Where the comments heading starts, for the toolbar's comments icon to bring it up.
    readonly property real commentsTop: commentsHeading.y
    implicitHeight: column.implicitHeight

    component AdTile: Column {
        id: tile
        property var advert
        spacing: StyleTheme.w(6)
        NetImageTool {
            width: StyleTheme.w(120); height: width
            radius: StyleTheme.w(6)
            address: tile.advert ? Utils.getPICURL(tile.advert) : ""
        }
        Text {
            width: StyleTheme.w(120)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: tile.advert ? (tile.advert.title || "") : ""
            textFormat: Text.PlainText
            color: StyleTheme.black31Color
            font.pixelSize: StyleTheme.sp(16)
        }
        TapHandler {
            onTapped: if (header.tapAllowed()) Utils.openRoute(tile.advert)
        }
    }

    Column {
        id: column
        x: StyleTheme.w(13)
        width: parent.width - 2 * x

        Item { width: 1; height: StyleTheme.w(10) }
        Text {
            objectName: "postTitle"
            width: parent.width
            text: Utils.convertEmojiAndHtml(header.post.title || "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: StyleTheme.black31Color
            font.pixelSize: StyleTheme.sp(20)
            font.weight: Font.DemiBold
        }
        Item { width: 1; height: StyleTheme.w(10) }
        Text {
            objectName: "postDate"
            text: Utils.txt("fbsj") + "  " + (header.pageState ? header.pageState.dayText(header.post.created_at || "") : "")
            textFormat: Text.PlainText
            color: StyleTheme.gray153Color
            font.pixelSize: StyleTheme.sp(12)
        }
        Item { width: 1; height: StyleTheme.w(10) }
        HtmlBody {
            objectName: "postBody"
            width: parent.width
            html: header.post.content || ""
            lineHeightRem: 2.16
            tapAllowed: header.tapAllowed
            lockedVideoTapped: function() { header.lockedVideoTapped() }
        }
        Item { width: 1; height: StyleTheme.w(15); visible: ads.visible }
        Row {
            id: ads
            objectName: "postAdverts"
            visible: header.qunAd !== null || header.redbagAd !== null
            anchors.horizontalCenter: parent.horizontalCenter
            width: header.qunAd !== null && header.redbagAd !== null ? parent.width * 0.7 : implicitWidth
            spacing: header.qunAd !== null && header.redbagAd !== null ? width - 2 * StyleTheme.w(120) : 0
            AdTile { objectName: "postQunAd"; visible: header.qunAd !== null; advert: header.qunAd }
            AdTile { objectName: "postRedbagAd"; visible: header.redbagAd !== null; advert: header.redbagAd }
        }
        Item { width: 1; height: StyleTheme.w(15) }
        Rectangle { width: parent.width; height: StyleTheme.w(0.5); color: StyleTheme.gray235Color }
        Item { width: 1; height: StyleTheme.w(15) }
        Text {
            id: commentsHeading
            objectName: "postCommentsHeading"
            textFormat: Text.StyledText
            text: Utils.txt("plly") + " <font color=\"#999999\">(" + (header.pageState ? header.pageState.commentsNum : 0) + ")</font>"
            color: StyleTheme.black31Color
            font.pixelSize: StyleTheme.sp(16)
            font.weight: Font.DemiBold
        }
        LoadStatusNoData {
            objectName: "postNoComments"
            visible: header.noComments
            width: parent.width
            height: visible ? implicitHeight + StyleTheme.w(30) : 0
        }
    }
}
