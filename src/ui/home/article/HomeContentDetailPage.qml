import QtQuick
import QtQuick.Controls.Basic
import Vexa

// One article: title, author line, tags and categories, the HTML body and the comments, with
// the bottom bar (promoted link, actions) and, on the desktop, the right column.
BaseWidgetState {
    id: page
    objectName: "articlePage"
    property string cid: ""
    // The comment box's opener, handed over by the input bar: true opens it, false closes it;
    // both answer whether it was open.
    property var boxOpener: function(open) { return false }
    property string subscribedEmail: ""
    // The input bar's callback for the comment being sent: told whether the server took it.
    property var pendingSend: null
    readonly property alias pageState: articleState
    readonly property alias commentsList: list

    function closeBox() { return page.boxOpener(false) }
    // A page that asks to close itself later leaves only when it is still on top.
    function isTop() { return !StackView.view || StackView.index === StackView.view.depth - 1 }
    function tapQunAd() {
        if (closeBox())
            return
        Utils.openRoute(articleState.detail.qun_ad)
    }
    function tapRedbagAd() {
        if (closeBox())
            return
        const advert = articleState.detail.redbag_ad
        if (Number(advert.type) === 3)
            articleState.subscribe()
        else
            Utils.openRoute(advert)
    }

    onCreate: articleState.load()

    HomeContentDetailState {
        id: articleState
        cid: page.cid
        onDetailChanged: page.setAppTitle(barTitle, undefined, shareButton)
        onFinishRequested: if (page.isTop()) page.finish()
        onRefreshed: list.refreshDone()
        onCommentsFinished: atEnd => list.loadDone(atEnd)
        onBoxOpenRequested: open => page.boxOpener(open)
        onSendFinished: ok => {
            const done = page.pendingSend
            page.pendingSend = null
            if (done)
                done(ok)
        }
        onSubscribed: email => {
            page.subscribedEmail = email
            Utils.showDialog(subscribedView, "", null, Utils.txt("quren"))
        }
    }

    Component {
        id: shareButton
        Row {
            objectName: "barShare"
            spacing: StyleTheme.w(3)
            LocalPNG { anchors.verticalCenter: parent.verticalCenter; width: StyleTheme.w(18); height: width; name: "ko_nav_share_info" }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Utils.txt("fenxag")
                color: StyleTheme.black31Color
                font.pixelSize: StyleTheme.sp(14)
                font.weight: Font.Medium
            }
            TapHandler { onTapped: articleState.share() }
        }
    }

    Component {
        id: subscribedView
        Column {
            objectName: "subscribedView"
            width: StyleTheme.w(250)
            spacing: StyleTheme.w(8)
            LocalPNG { anchors.horizontalCenter: parent.horizontalCenter; width: StyleTheme.w(30); height: width; name: "ko_circle_post_success" }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Utils.txt("yxdycg")
                color: "#FF18B46C"
                font.pixelSize: StyleTheme.sp(16)
                font.weight: Font.Bold
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Utils.txt("ndqyxw") + page.subscribedEmail
                textFormat: Text.PlainText
                color: StyleTheme.gray153Color
                font.pixelSize: StyleTheme.sp(12)
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 5
                elide: Text.ElideRight
                text: Utils.txt("dyyxgz")
                color: StyleTheme.red246Color
                font.pixelSize: StyleTheme.sp(12)
            }
        }
    }

    Item {
        id: main
        width: Utils.isPC ? parent.width - StyleTheme.rightWidth : parent.width
        height: parent.height

        LoadStatusNetErrorWork {
            objectName: "articleError"
            anchors.fill: parent
            visible: articleState.networkError
            onTapped: articleState.retry()
        }
        LoadStatusShowLoading {
            objectName: "articleLoading"
            anchors.fill: parent
            visible: !articleState.networkError && articleState.loading
        }
        InputContainer {
            id: input
            objectName: "articleContent"
            anchors.fill: parent
            visible: !articleState.networkError && !articleState.loading
            hint: articleState.box.hint
            submit: function(text, done) {
                page.pendingSend = done
                articleState.submit(text)
            }
            onEventComplete: opener => page.boxOpener = opener
            onOutEventComplete: {
                page.closeBox()
                articleState.resetBox()
            }
            adChild: Component {
                ArticlePromotedBar {
                    objectName: "promotedBar"
                    visible: articleState.showHotSearch
                    height: visible ? StyleTheme.w(30) : 0
                    record: articleState.detail.hot_search || ({})
                    onTapped: Utils.openRoute(articleState.detail.hot_search)
                }
            }
            beforeChild: Component {
                ArticleActionBar {
                    objectName: "actionBar"
                    height: implicitHeight
                    pageState: articleState
                    onOpenBox: page.boxOpener(true)
                    onLikeTapped: { page.closeBox(); articleState.like() }
                    onCollectTapped: { page.closeBox(); articleState.collect() }
                    onShareTapped: { page.closeBox(); GoSplitRouters.prepJumpRoute("/minesharepage") }
                }
            }

            EasyPullRefresh {
                id: list
                anchors.fill: parent
                model: articleState.comments
                listHeader: Component {
                    ArticleHeader {
                        width: list.width
                        pageState: articleState
                        noComments: articleState.comments.count === 0
                    }
                }
                delegate: HomeCommentsPage {
                    x: StyleTheme.w(13)
                    width: list.width - 2 * StyleTheme.w(13)
                    comment: model.comment
                    contentId: page.cid
                    replyRequest: function(hint, coid) { articleState.requestReply(hint, String(coid)) }
                    commentBox: page.boxOpener
                    onCommentEdited: edited => articleState.comments.updateItem(index, { comment: edited })
                    onAllRepliesRequested: (comment, contentId) => Utils.showSheet("CommunityReviewSecond", { comment: comment, contentId: contentId })
                }
                onRefreshRequested: articleState.refresh()
                onLoadRequested: if (!articleState.loadMoreComments()) list.loadDone(articleState.comments.atEnd)
            }
        }
    }

    ArticleRightColumn {
        objectName: "rightColumn"
        visible: Utils.isPC
        x: main.width
        width: StyleTheme.rightWidth
        height: parent.height
        pageState: articleState
        onQunTapped: page.tapQunAd()
        onRedbagTapped: page.tapRedbagAd()
        onShareTapped: articleState.share()
        onTopTapped: toTop.restart()
    }

    NumberAnimation {
        id: toTop
        target: list.listView
        property: "contentY"
        to: list.listView.originY - list.listView.topMargin
        duration: 200
        easing.type: Easing.InQuad
    }
}
