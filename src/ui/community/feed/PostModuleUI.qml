import QtQuick
import Vexa

// One post of a post list (the feeds, a topic's lists, one's own posts, search, collections).
// The feed layout: author row with the subscribe button, title, excerpt, media grid, counters
// and topic. The dated layout (isTime, one user's posts): the date over a block marked by a red
// line, with the review line of one's own posts. The fields are the roles of PostItem; the item
// redraws in place when its row changes.
Item {
    id: postItem
    property var postId: 0
    property string title: ""
    property string excerpt: ""
    property bool featured: false
    property string createdAt: ""
    property string commentNum: "0"
    property string viewNum: "0"
    property string likeNum: "0"
    property string countsLine: ""
    property string topicText: "#"
    property string topicRoute: ""
    property var user: ({})
    property var clubs: ({})
    property bool hasClub: false
    property int isFans: 0
    property var cells: []
    property string reviewLabel: ""
    property string reviewMark: ""
    property string route: ""
    property string datedRoute: ""
    // Whether the subscribe button may show (not in the subscription section).
    property bool isSubscript: true
    // The dated layout.
    property bool isTime: false
    property real contentWidth: StyleTheme.contentWidth
    // A join from this item's button went through; the list writes it into the row.
    signal joined()

    readonly property bool showsSubscribe: isSubscript && hasClub && !isTime

    width: contentWidth
    height: (isTime ? dated.y + dated.height : feed.y + feed.height)

    function open() {
        const target = postItem.isTime ? postItem.datedRoute : postItem.route
        if (target !== "")
            GoSplitRouters.prepJumpRoute(target)
    }

    ClubJoin {
        id: join
        post: ({ id: postItem.postId, user: postItem.user, clubs: postItem.clubs, is_fans: postItem.isFans })
        onJoined: postItem.joined()
    }

    MouseArea {
        objectName: "postTap"
        anchors.fill: parent
        cursorShape: (postItem.isTime ? postItem.datedRoute : postItem.route) !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: postItem.open()
    }

    // The feed layout.
    Column {
        id: feed
        visible: !postItem.isTime
        y: StyleTheme.w(15)
        width: postItem.width
        Item {
            objectName: "postAuthorRow"
            width: parent.width
            height: StyleTheme.w(50)
            UserThumbWidget {
                id: avatar
                bsize: 50
                user: postItem.user
            }
            Column {
                x: avatar.width + StyleTheme.w(10)
                width: parent.width - x - (subscribe.visible ? subscribe.width + StyleTheme.w(10) : 0)
                anchors.verticalCenter: parent.verticalCenter
                spacing: StyleTheme.w(4)
                Row {
                    spacing: StyleTheme.w(4)
                    StyledText {
                        objectName: "postNickname"
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: "font_black_31_14"
                        text: postItem.user.nickname || ""
                    }
                    LocalPNG {
                        objectName: "postVerified"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: Number(postItem.user.auth_status || 0) === 1
                        width: StyleTheme.w(14); height: width
                        name: "ko_comment_verified"
                    }
                    MemberVip {
                        anchors.verticalCenter: parent.verticalCenter
                        address: postItem.user.vip_bg || ""
                    }
                }
                Text {
                    objectName: "postTime"
                    text: postItem.createdAt
                    textFormat: Text.PlainText
                    color: StyleTheme.gray153Color
                    font.pixelSize: StyleTheme.sp(11)
                }
            }
            Rectangle {
                id: subscribe
                objectName: "postSubscribe"
                visible: postItem.showsSubscribe
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: StyleTheme.w(60)
                height: StyleTheme.w(30)
                radius: height / 2
                border.width: 1
                border.color: postItem.isFans === 1 ? StyleTheme.gray153Color : StyleTheme.red246Color
                color: "transparent"
                Text {
                    objectName: "postSubscribeText"
                    anchors.centerIn: parent
                    text: Utils.txt(postItem.isFans === 1 ? "ydyue" : "dyue")
                    color: parent.border.color
                    font.pixelSize: StyleTheme.sp(13)
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: join.subscribe()
                }
            }
        }
        Item { width: 1; height: StyleTheme.w(10) }
        Loader {
            width: parent.width
            active: !postItem.isTime
            sourceComponent: postBody
        }
        Item { width: 1; height: StyleTheme.w(8) }
        // The counters and the topic, spread over the width.
        Row {
            objectName: "postCounters"
            width: parent.width
            height: StyleTheme.w(20)
            spacing: Math.max(0, (width - comments.width - views.width - likes.width - feedTopic.width) / 3)
            Counter { id: comments; icon: "ko_post_comment"; count: postItem.commentNum }
            Counter { id: views; icon: "ko_post_eye"; count: postItem.viewNum }
            Counter { id: likes; icon: "ko_post_like"; count: postItem.likeNum }
            Loader {
                id: feedTopic
                anchors.verticalCenter: parent.verticalCenter
                active: !postItem.isTime
                sourceComponent: topicChip
            }
        }
        Item { width: 1; height: StyleTheme.w(10) }
        Rectangle {
            width: parent.width
            height: StyleTheme.w(0.5)
            color: StyleTheme.gray230Color
        }
    }

    // The dated layout.
    Column {
        id: dated
        visible: postItem.isTime
        y: StyleTheme.w(15)
        width: postItem.width
        Text {
            objectName: "postDate"
            text: postItem.createdAt
            textFormat: Text.PlainText
            color: StyleTheme.gray153Color
            font.pixelSize: StyleTheme.sp(12)
        }
        Item { width: 1; height: StyleTheme.w(10) }
        Item {
            width: parent.width
            height: block.height
            Rectangle {
                objectName: "postDatedLine"
                width: StyleTheme.w(2)
                height: parent.height
                color: StyleTheme.red246Color
            }
            Column {
                id: block
                x: StyleTheme.w(10)
                width: parent.width - x
                Loader {
                    width: parent.width
                    active: postItem.isTime
                    sourceComponent: postBody
                }
                Item { width: 1; height: StyleTheme.w(15) }
                Item {
                    width: parent.width
                    height: StyleTheme.w(20)
                    Text {
                        objectName: "postCountsLine"
                        anchors.verticalCenter: parent.verticalCenter
                        text: postItem.countsLine
                        textFormat: Text.PlainText
                        color: StyleTheme.gray153Color
                        font.pixelSize: StyleTheme.sp(12)
                    }
                    Loader {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        active: postItem.isTime
                        sourceComponent: topicChip
                    }
                }
                Item {
                    width: 1
                    height: review.visible ? StyleTheme.w(10) : 0
                }
                Row {
                    id: review
                    objectName: "postReview"
                    visible: postItem.reviewLabel !== ""
                    Text {
                        objectName: "postReviewLabel"
                        text: postItem.reviewLabel
                        textFormat: Text.PlainText
                        color: StyleTheme.gray153Color
                        font.pixelSize: StyleTheme.sp(11)
                    }
                    Text {
                        objectName: "postReviewMark"
                        text: postItem.reviewMark
                        textFormat: Text.PlainText
                        color: StyleTheme.red246Color
                        font.pixelSize: StyleTheme.sp(11)
                    }
                }
            }
        }
    }

    // Title, excerpt and media grid: the same in both layouts but for the gap over the grid.
    Component {
        id: postBody
        Column {
            id: body
            width: parent ? parent.width : 0
            StyledText {
                objectName: "postTitle"
                width: parent.width
                textStyle: "font_black_31_15_medium"
                wrapMode: Text.Wrap
                text: postItem.title
            }
            Item { width: 1; height: postItem.excerpt !== "" ? StyleTheme.w(10) : 0 }
            Row {
                visible: postItem.excerpt !== ""
                width: parent.width
                spacing: StyleTheme.w(5)
                GradientTag {
                    id: badge
                    objectName: "postFeatured"
                    visible: postItem.featured
                    height: StyleTheme.w(17)
                    y: (excerptMetrics.height - height) / 2
                    radius: StyleTheme.w(2)
                    colours: StyleTheme.gradBlue
                    fontUnits: 11
                    text: Utils.txt("jhua")
                }
                Text {
                    id: excerptText
                    objectName: "postExcerpt"
                    width: parent.width - (badge.visible ? badge.width + parent.spacing : 0)
                    text: postItem.excerpt
                    textFormat: Text.PlainText
                    color: StyleTheme.gray153Color
                    font.pixelSize: StyleTheme.sp(14)
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    FontMetrics { id: excerptMetrics; font: excerptText.font }
                }
            }
            Item {
                width: 1
                height: postItem.cells.length > 0 ? StyleTheme.w(postItem.isTime && postItem.excerpt !== "" ? 12 : 15) : 0
            }
            Grid {
                objectName: "postMedia"
                visible: postItem.cells.length > 0
                columns: 3
                spacing: StyleTheme.w(7)
                Repeater {
                    model: postItem.cells
                    Item {
                        objectName: "postCell"
                        readonly property real side: (body.width - 2 * StyleTheme.w(7)) / 3
                        width: side
                        height: side
                        NetImageTool {
                            anchors.fill: parent
                            radius: StyleTheme.w(5)
                            fit: "cover"
                            address: modelData.address
                        }
                        LocalPNG {
                            objectName: "postCellPlay"
                            visible: modelData.video
                            anchors.centerIn: parent
                            width: StyleTheme.w(30); height: width
                            name: "ko_play_n"
                        }
                        Rectangle {
                            objectName: "postCellMore"
                            visible: modelData.more !== ""
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.margins: StyleTheme.w(6)
                            width: moreText.implicitWidth + StyleTheme.w(8)
                            height: moreText.implicitHeight + StyleTheme.w(2)
                            radius: StyleTheme.w(2)
                            color: "#80000000"
                            Text {
                                id: moreText
                                anchors.centerIn: parent
                                text: modelData.more
                                textFormat: Text.PlainText
                                color: "white"
                                font.pixelSize: StyleTheme.sp(12)
                            }
                        }
                    }
                }
            }
        }
    }

    component Counter: Row {
        property string icon
        property string count
        height: StyleTheme.w(20)
        spacing: StyleTheme.w(4)
        LocalPNG {
            anchors.verticalCenter: parent.verticalCenter
            width: StyleTheme.w(20); height: width
            name: parent.icon
        }
        Text {
            objectName: "postCount"
            anchors.verticalCenter: parent.verticalCenter
            text: parent.count
            textFormat: Text.PlainText
            color: StyleTheme.gray153Color
            font.pixelSize: StyleTheme.sp(12)
        }
    }

    // The post's topic in red; a tap opens the topic's page.
    Component {
        id: topicChip
        Text {
            objectName: "postTopic"
            text: postItem.topicText
            textFormat: Text.PlainText
            color: StyleTheme.red246Color
            font.pixelSize: StyleTheme.sp(12)
            MouseArea {
                anchors.fill: parent
                enabled: postItem.topicRoute !== ""
                cursorShape: Qt.PointingHandCursor
                onClicked: GoSplitRouters.prepJumpRoute(postItem.topicRoute)
            }
        }
    }
}
