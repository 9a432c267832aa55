import QtQuick
import Vexa

// One content item of a content list (home feed, search, labels, related grids, collections,
// archive): a row of cover and text (style 1, and always for an item that leads outside), or a
// card of half the content width (style 0). The fields are the roles of FeedItem.
Item {
    id: item
    property var itemId: 0
    property string itemType: ""
    property string title: ""
    property string cover: ""
    property bool hot: false
    property string redirect: ""
    property string meta: ""
    property string route: ""
    // 1: list row, 0: grid card.
    property int style: 1
    // Replaces the title's style in the row form of an outside item; "" keeps the default.
    property string titleStyle: ""
    property real contentWidth: StyleTheme.contentWidth

    readonly property bool asRow: redirect !== "" || style !== 0
    readonly property real cardWidth: (contentWidth - StyleTheme.w(5)) / 2
    readonly property real coverWidth: asRow ? contentWidth / 2 : cardWidth
    readonly property real coverHeight: coverWidth / 375 * 130

    width: asRow ? contentWidth : cardWidth
    height: (asRow ? coverHeight : card.height) + StyleTheme.w(20)

    function open() {
        if (redirect !== "")
            Utils.openURL(redirect)
        else if (route !== "")
            GoSplitRouters.prepJumpRoute(route)
    }

    NetImageTool {
        id: coverImage
        objectName: "newsCover"
        width: item.coverWidth
        height: item.coverHeight
        radius: StyleTheme.w(3)
        address: item.cover
    }

    // Row form: title at the top and meta line at the bottom of a column as tall as the cover.
    Item {
        visible: item.asRow
        x: item.coverWidth + StyleTheme.w(10)
        width: item.contentWidth - x
        height: item.coverHeight
        StyledText {
            objectName: "newsTitle"
            width: parent.width
            textStyle: item.redirect !== "" && item.titleStyle !== "" ? item.titleStyle : "font_black_31_15_bold"
            wrapMode: Text.Wrap
            maximumLineCount: 3
            text: item.title
        }
        StyledText {
            objectName: "newsMeta"
            anchors.bottom: parent.bottom
            width: parent.width
            textStyle: "font_black_31_11"
            text: item.meta
        }
    }

    // Card form: cover, title, meta line stacked.
    Column {
        id: card
        visible: !item.asRow
        width: item.cardWidth
        Item { width: 1; height: item.coverHeight + StyleTheme.w(8) }
        StyledText {
            objectName: "newsCardTitle"
            width: parent.width
            textStyle: "font_black_31_15_bold"
            wrapMode: Text.Wrap
            maximumLineCount: 2
            text: item.title
        }
        Item { width: 1; height: StyleTheme.w(4) }
        StyledText {
            objectName: "newsCardMeta"
            width: parent.width
            textStyle: "font_black_31_11"
            text: item.meta
        }
    }

    LocalPNG {
        objectName: "newsHot"
        visible: item.hot
        name: "ko_new_hot"
        width: StyleTheme.w(54)
        height: StyleTheme.w(43)
        x: (item.asRow ? item.coverWidth : item.cardWidth) - width
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: item.open()
    }
}
