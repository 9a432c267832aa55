import QtQuick
import QtQuick.Controls.Basic
import Vexa

// One article: title, author line, tags and categories, the HTML body and the comments, with
// the bottom bar (promoted link, actions) and, on the desktop, the right column. The frame
// serves other detail pages too: they give their own state (derived from the article's), a
// section in place of the body, a second title line and the gaps around them.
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
    // The page's state; made once from stateType, which a page built on this frame replaces.
    property Component stateType: Component { HomeContentDetailState {} }
    readonly property HomeContentDetailState pageState: stateType.createObject(page)
    // What stands between the categories and the comments; the HTML body when null.
    property Component bodySection: null
    property string subtitle: ""
    property real titleGap: StyleTheme.w(15)
    property real bodyGap: StyleTheme.w(10)
    readonly property alias commentsList: list

    function closeBox() { return page.boxOpener(false) }
    // A page that asks to close itself later leaves only when it is still on top.
    function isTop() { return !StackView.view || StackView.index === StackView.view.depth - 1 }
    function tapQunAd() {
        if (closeBox())
            return
        Utils.openRoute(page.pageState.detail.qun_ad)
    }
    function tapRedbagAd() {
        if (closeBox())
            return
        const advert = page.pageState.detail.redbag_ad
        if (Number(advert.type) === 3)
            page.pageState.subscribe()
        else
            Utils.openRoute(advert)
    }

    onCreate: page.pageState.load()

    Binding { target: page.pageState; property: "cid"; value: page.cid }
    Connections {
        target: page.pageState
        function onDetailChanged() { page.setAppTitle(page.pageState.barTitle, undefined, shareButton) }
        function onFinishRequested() { if (page.isTop()) page.finish() }
        function onRefreshed() { list.refreshDone() }
        function onCommentsFinished(atEnd) { list.loadDone(atEnd) }
        function onBoxOpenRequested(open) { page.boxOpener(open) }
        function onSendFinished(ok) {
            const done = page.pendingSend
            page.pendingSend = null
            if (done)
                done(ok)
        }
        function onSubscribed(email) {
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
            TapHandler { onTapped: page.pageState.share() }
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
            visible: page.pageState.networkError
            onTapped: page.pageState.retry()
        }
        LoadStatusShowLoading {
            objectName: "articleLoading"
            anchors.fill: parent
            visible: !page.pageState.networkError && page.pageState.loading
        }
        InputContainer {
            id: input
            objectName: "articleContent"
            anchors.fill: parent
            visible: !page.pageState.networkError && !page.pageState.loading
            hint: page.pageState.box.hint
            submit: function(text, done) {
                page.pendingSend = done
                page.pageState.submit(text)
            }
            onEventComplete: opener => page.boxOpener = opener
            onOutEventComplete: {
                page.closeBox()
                page.pageState.resetBox()
            }
            adChild: Component {
                ArticlePromotedBar {
                    objectName: "promotedBar"
                    visible: page.pageState.showHotSearch
                    height: visible ? StyleTheme.w(30) : 0
                    record: page.pageState.detail.hot_search || ({})
                    onTapped: Utils.openRoute(page.pageState.detail.hot_search)
                }
            }
            beforeChild: Component {
                ArticleActionBar {
                    objectName: "actionBar"
                    height: implicitHeight
                    pageState: page.pageState
                    onOpenBox: page.boxOpener(true)
                    onLikeTapped: { page.closeBox(); page.pageState.like() }
                    onCollectTapped: { page.closeBox(); page.pageState.collect() }
                    onShareTapped: { page.closeBox(); GoSplitRouters.prepJumpRoute("/minesharepage") }
                }
            }

            EasyPullRefresh {
                id: list
                anchors.fill: parent
                model: page.pageState.comments
                listHeader: Component {
                    ArticleHeader {
                        width: list.width
                        pageState: page.pageState
                        bodySection: page.bodySection
                        subtitle: page.subtitle
                        titleGap: page.titleGap
                        bodyGap: page.bodyGap
                        noComments: page.pageState.comments.count === 0
                    }
                }
                delegate: HomeCommentsPage {
                    x: StyleTheme.w(13)
                    width: list.width - 2 * StyleTheme.w(13)
                    comment: model.comment
                    contentId: page.cid
                    replyRequest: function(hint, coid) { page.pageState.requestReply(hint, String(coid)) }
                    commentBox: page.boxOpener
                    onCommentEdited: edited => page.pageState.comments.updateItem(index, { comment: edited })
                    onAllRepliesRequested: (comment, contentId) => Utils.showSheet("CommunityReviewSecond", { comment: comment, contentId: contentId })
                }
                onRefreshRequested: page.pageState.refresh()
                onLoadRequested: if (!page.pageState.loadMoreComments()) list.loadDone(page.pageState.comments.atEnd)
            }
        }
    }

    ArticleRightColumn {
        objectName: "rightColumn"
        visible: Utils.isPC
        x: main.width
        width: StyleTheme.rightWidth
        height: parent.height
        pageState: page.pageState
        onQunTapped: page.tapQunAd()
        onRedbagTapped: page.tapRedbagAd()
        onShareTapped: page.pageState.share()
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
