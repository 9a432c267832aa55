import QtQuick
import Vexa

// One comment as articles and series show it: the author line with its badges and the like,
// the text with its quoted comment, the time and a reply chip, and the first replies with the
// link to all of them. Writing is the host's comment box: the row only asks for it
// (replyRequest) and, before any tap that leaves the row, closes it through commentBox. Rows of
// other kinds of comment (posts) give their own state type, a media section under the text and
// what a tap on the comment's body does.
Item {
    id: row
    property var comment: ({})
    // The row's state; made once from stateType.
    property Component stateType: Component { CommentRowState {} }
    readonly property CommentRowState rowState: stateType.createObject(row)
    // What stands between the text and the time; nothing when null.
    property Component mediaSection: null
    // A tap on the text, media or time; answering the comment when not given.
    property var bodyTap: null
    property bool secondLevel: false
    property bool head: false
    // function(hint, coid): opens the host's comment box to answer coid.
    property var replyRequest
    // function(open): the host's box opener; with false it closes the box and answers
    // whether it was open.
    property var commentBox
    property string contentId: "0"
    // The all-replies link: the second-level view opens from here with the comment and cid.
    signal allRepliesRequested(var comment, string contentId)
    // The comment after a like, for the host to keep in its list.
    signal commentEdited(var comment)

    width: parent ? parent.width : 0
    implicitHeight: column.implicitHeight

    readonly property real textIndent: StyleTheme.w(46)

    Binding { target: row.rowState; property: "comment"; value: row.comment }
    Binding { target: row.rowState; property: "unit"; value: StyleTheme.scale }
    Connections {
        target: row.rowState
        function onCommentEdited(edited) { row.commentEdited(edited) }
    }

    // Taps that leave the row: a first tap while the host's box is open only closes it.
    function guarded(action) {
        if (typeof row.commentBox === "function" && row.commentBox(false))
            return
        action()
    }
    function openUser(aff) {
        const route = rowState.userRoute(aff)
        guarded(function () {
            if (route !== "")
                GoSplitRouters.prepJumpRoute(route)
        })
    }
    function askReply(record) {
        if (typeof row.replyRequest === "function")
            row.replyRequest(rowState.replyHint(record), rowState.recordId(record))
    }
    function tapBody() {
        if (typeof row.bodyTap === "function")
            row.bodyTap()
        else
            row.askReply(rowState.comment)
    }
    function replyLink(href) {
        const anchor = rowState.replyAnchor(href)
        if (anchor.action === "reply" && typeof row.replyRequest === "function")
            row.replyRequest(anchor.hint, anchor.coid)
        else if (anchor.action === "user")
            guarded(function () {
                if (anchor.route !== "")
                    GoSplitRouters.prepJumpRoute(anchor.route)
            })
    }

    Column {
        id: column
        width: row.width

        Item { width: 1; height: StyleTheme.w(15) }

        // The author line.
        Row {
            width: parent.width
            spacing: StyleTheme.w(8)
            UserThumbWidget {
                objectName: "commentAvatar"
                user: rowState.comment.member || ({})
                // Its tap is a guarded one. (Set here: a binding named "on..." reads as a handler.)
                Component.onCompleted: this["onOpen"] = function (open) { row.guarded(open) }
            }
            Item {
                width: parent.width - x
                height: StyleTheme.w(38)
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - likeArea.width - StyleTheme.w(8))
                    spacing: StyleTheme.w(5)
                    StyledText {
                        objectName: "commentAuthor"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, row.width * 0.5)
                        textStyle: "font_black_31_15_bold"
                        text: rowState.author
                        MouseArea {
                            anchors.fill: parent
                            onClicked: row.openUser((rowState.comment.member || {}).aff)
                        }
                    }
                    StyledText {
                        objectName: "commentLandlord"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: rowState.comment.is_landlord === 1 || rowState.comment.is_landlord === true
                        textStyle: "font_red_246_14_medium"
                        text: "[" + Utils.txt("louzu") + "]"
                    }
                    LocalPNG {
                        objectName: "commentVerified"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: ((rowState.comment.member || {}).auth_status || 0) == 1
                        name: "ko_comment_verified"
                        width: StyleTheme.w(14); height: width
                    }
                    GradientTag {
                        objectName: "commentOfficial"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: ((rowState.comment.member || {}).is_official || 0) == 1
                        height: StyleTheme.w(14)
                        radius: StyleTheme.w(2)
                        fontUnits: 8
                        text: Utils.txt("gfang")
                    }
                }
                Row {
                    id: likeArea
                    objectName: "commentLike"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: StyleTheme.w(4)
                    StyledText {
                        objectName: "commentLikeCount"
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: rowState.liked ? "font_red_246_13" : "font_black_31_13"
                        color: rowState.liked ? StyleTheme.red246Color : StyleTheme.black31Color
                        text: Utils.renderFixedNumber(rowState.likeNum)
                    }
                    LocalPNG {
                        objectName: "commentLikeIcon"
                        anchors.verticalCenter: parent.verticalCenter
                        name: rowState.liked ? "ko_comment_like_h" : "ko_comment_like_n"
                        width: StyleTheme.w(18); height: width
                    }
                    TapHandler {
                        onTapped: if (Utils.unFocusNode()) rowState.like()
                    }
                }
            }
        }

        // The text area: a tap anywhere on it answers the comment.
        Item {
            objectName: "commentTextArea"
            x: row.textIndent
            width: row.width - row.textIndent
            height: textColumn.implicitHeight + StyleTheme.w(12)
            MouseArea {
                anchors.fill: parent
                onClicked: row.tapBody()
            }
            Column {
                id: textColumn
                width: parent.width
                spacing: StyleTheme.w(12)
                ContentSpan {
                    objectName: "commentText"
                    width: parent.width
                    text: rowState.text
                    style: "font_black_31_17"
                    lightStyle: "font_blue_30_17"
                    leadingItem: (rowState.comment.is_top || 0) == 1 ? pinnedTag : null
                }
                Rectangle {
                    objectName: "commentQuote"
                    visible: Object.keys(rowState.reply).length > 0
                    width: parent.width
                    height: visible ? quoted.implicitHeight + StyleTheme.w(24) : 0
                    radius: StyleTheme.w(5)
                    color: StyleTheme.gray245Color
                    ContentSpan {
                        id: quoted
                        objectName: "commentQuoteText"
                        x: StyleTheme.w(12); y: StyleTheme.w(12)
                        width: parent.width - StyleTheme.w(24)
                        text: rowState.reply.text || ""
                        style: "font_gray_153_15"
                        lightStyle: "font_blue_30_15"
                        extraSpan: ({ text: "@" + (rowState.reply.nickname || "") + "：", style: "font_black_31_15_medium" })
                        onExtraSpanActivated: row.openUser(rowState.reply.aff)
                    }
                }
            }
        }

        Loader {
            objectName: "commentMedia"
            x: row.textIndent
            width: row.width - row.textIndent
            active: row.mediaSection !== null
            visible: item !== null && item.implicitHeight > 0
            height: visible ? item.implicitHeight + StyleTheme.w(10) : 0
            sourceComponent: row.mediaSection
        }

        // Time and reply chip.
        Row {
            x: row.textIndent
            spacing: StyleTheme.w(8)
            StyledText {
                objectName: "commentTime"
                anchors.verticalCenter: parent.verticalCenter
                textStyle: "font_gray_153_11"
                text: rowState.createdText
            }
            CommentChip {
                objectName: "commentReplyChip"
                onTapped: row.tapBody()
            }
        }

        // The first replies and the link to all of them.
        Item {
            visible: !row.secondLevel && rowState.shownReplies.length > 0
            width: parent.width
            height: visible ? repliesBox.height + StyleTheme.w(10) : 0
            Rectangle {
                id: repliesBox
                objectName: "commentReplies"
                x: row.textIndent
                y: StyleTheme.w(10)
                width: parent.width - row.textIndent
                height: repliesColumn.implicitHeight + StyleTheme.w(12)
                radius: StyleTheme.w(5)
                color: StyleTheme.gray245Color
                Column {
                    id: repliesColumn
                    x: StyleTheme.w(12)
                    width: parent.width - StyleTheme.w(24)
                    Repeater {
                        model: rowState.shownReplies
                        delegate: Text {
                            objectName: "commentReply"
                            topPadding: StyleTheme.w(12)
                            width: repliesColumn.width
                            textFormat: Text.RichText
                            wrapMode: Text.Wrap
                            text: modelData.paragraph
                            onLinkActivated: (link) => row.replyLink(link)
                            HoverHandler { cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : undefined }
                        }
                    }
                    Item {
                        visible: rowState.allRepliesText !== ""
                        width: 1
                        height: visible ? StyleTheme.w(10) : 0
                    }
                    StyledText {
                        objectName: "commentAllReplies"
                        visible: rowState.allRepliesText !== ""
                        textStyle: "font_blue_30_15_medium"
                        text: rowState.allRepliesText
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: row.guarded(function () { row.allRepliesRequested(rowState.comment, row.contentId) })
                        }
                    }
                }
            }
        }

        Item {
            visible: row.secondLevel && row.head
            width: 1
            height: visible ? StyleTheme.w(30) : 0
        }
        Rectangle {
            objectName: "commentDivider"
            visible: row.head
            width: parent.width
            height: StyleTheme.w(0.5)
            color: StyleTheme.gray235Color
        }
    }

    Component {
        id: pinnedTag
        GradientTag {
            objectName: "commentPinned"
            height: StyleTheme.w(16)
            radius: StyleTheme.w(3)
            colours: ["#FFAFD8FF", "#FF8A89FF"]
            text: Utils.txt("zd")
        }
    }
}
