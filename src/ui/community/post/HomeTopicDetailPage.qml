import QtQuick
import QtQuick.Controls.Basic
import Vexa

// One community post: the title bar with the author and the club button, the body with its
// pictures, videos and chips, the advert tiles, the comments with their threads, the bar that
// writes a comment (pictures or a video with it) or a reply, and on the desktop the side column.
BaseWidgetState {
    id: page
    objectName: "postPage"
    property string postId: "0"
    // The input opener, handed over by the input bar: true opens, false closes; both answer
    // whether it was open.
    property var boxOpener: function(open) { return false }
    // The input bar's callback for the comment being sent: told whether the server took it.
    property var pendingSend: null
    readonly property alias pageState: pageState
    readonly property alias commentsList: list
    appbar: null

    function closeBox() { return page.boxOpener(false) }
    // Brings the comments heading to the top of the list, or as near as the list's end allows.
    function showComments() {
        page.closeBox()
        scroller.toComments = true
        scroller.to = commentsTarget()
        scroller.restart()
    }
    function commentsTarget() {
        const view = list.listView
        const header = view.headerItem
        if (!header)
            return view.contentY
        const end = Math.max(view.originY - view.topMargin,
                             view.originY + view.contentHeight + view.bottomMargin - view.height)
        return Math.min(view.contentY + header.mapToItem(view, 0, header.commentsTop).y, end)
    }
    function scrollTo(contentY) {
        scroller.toComments = false
        scroller.to = contentY
        scroller.restart()
    }
    function confirmLockedVideo() {
        // A guest is asked to log in before being offered the club.
        if (Utils.promptGuest())
            return
        Utils.showDialog(Utils.txt("qsrtcjgr"), Utils.txt("quxao"), function () { join.subscribe() }, Utils.txt("quren"))
    }

    HomeTopicDetailState {
        id: pageState
        postId: page.postId
        onFinishRequested: page.finishIfTop()
        onRefreshed: list.refreshDone()
        onCommentsFinished: (atEnd) => list.loadDone(atEnd)
        onBoxOpenRequested: (open) => page.boxOpener(open)
        onSendFinished: (ok) => {
            const done = page.pendingSend
            page.pendingSend = null
            if (done)
                done(ok)
        }
    }
    ClubJoin {
        id: join
        post: pageState.post
        onJoined: pageState.setSubscribed(join.post)
    }

    onCreate: pageState.load()
    onDispose: pageState.announceClosing()

    PostTitleBar {
        id: titleBar
        objectName: "postTitleBar"
        width: parent.width
        pageState: page.pageState
        join: join
        tapAllowed: function() { return !page.closeBox() && Utils.unFocusNode() }
        onBackTapped: page.finish()
    }

    Item {
        id: main
        y: titleBar.height
        width: Utils.isPC ? parent.width - StyleTheme.rightWidth : parent.width
        height: parent.height - y

        LoadStatusNetErrorWork {
            objectName: "postError"
            anchors.fill: parent
            visible: pageState.networkError
            onTapped: pageState.retry()
        }
        LoadStatusShowLoading {
            objectName: "postLoading"
            anchors.fill: parent
            visible: !pageState.networkError && pageState.loading
        }
        InputPhotoContainer {
            id: input
            objectName: "postContent"
            anchors.fill: parent
            visible: !pageState.networkError && !pageState.loading
            hint: pageState.box.hint
            attachmentsAllowed: !pageState.box.replying
            submit: function(text, medias, done) {
                page.pendingSend = done
                pageState.submit(text, medias)
            }
            onRegister: opener => page.boxOpener = opener
            onClosed: pageState.resetBox()
            toolbar: Component {
                ArticleActionBar {
                    objectName: "postToolbar"
                    height: implicitHeight
                    pageState: page.pageState
                    onOpenBox: page.boxOpener(true)
                    onCommentsTapped: page.showComments()
                    onLikeTapped: { page.closeBox(); page.pageState.like() }
                    onCollectTapped: { page.closeBox(); page.pageState.collect() }
                    onShareTapped: { page.closeBox(); GoSplitRouters.prepJumpRoute("/minesharepage") }
                }
            }

            EasyPullRefresh {
                id: list
                anchors.fill: parent
                model: pageState.comments
                listHeader: Component {
                    PostHeader {
                        width: list.width
                        pageState: page.pageState
                        noComments: page.pageState.comments.count === 0
                        tapAllowed: function() { return !page.closeBox() && Utils.unFocusNode() }
                        onLockedVideoTapped: page.confirmLockedVideo()
                    }
                }
                delegate: CommunityCommentsPage {
                    x: StyleTheme.w(13)
                    width: list.width - 2 * StyleTheme.w(13)
                    comment: model.comment
                    postId: page.postId
                    replyRequest: function(hint, id) { page.pageState.requestReply(hint, String(id)) }
                    commentBox: page.boxOpener
                    onCommentEdited: edited => page.pageState.comments.updateItem(index, { comment: edited })
                }
                onRefreshRequested: pageState.refresh()
                onLoadRequested: if (!pageState.loadMoreComments()) list.loadDone(pageState.comments.atEnd)
            }
        }
    }

    PostSideColumn {
        objectName: "postSideColumn"
        visible: Utils.isPC
        x: main.width
        y: titleBar.height
        width: StyleTheme.rightWidth
        height: parent.height - y
        banners: pageState.banners
        onShareTapped: { page.closeBox(); pageState.share() }
        onTopTapped: page.scrollTo(list.listView.originY - list.listView.topMargin)
    }

    NumberAnimation {
        id: scroller
        target: list.listView
        property: "contentY"
        duration: 200
        easing.type: Easing.InQuad
        // The list learns the heights of the rows it passes on the way, which moves its
        // origin; the heading is put in place again once there.
        property bool toComments: false
        onFinished: {
            if (toComments)
                list.listView.contentY = page.commentsTarget()
        }
    }
}
