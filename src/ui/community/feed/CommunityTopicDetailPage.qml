import QtQuick
import Vexa

// A topic: its picture, introduction and counts over a tab per sort order of the topic's
// posts, with the side column on the desktop. A topic that cannot be had shows the backend's
// message and the page closes after it.
BaseWidgetState {
    id: topicPage
    objectName: "communityTopicDetailPage"
    // The topic id, the route's one argument.
    property string topicId: ""
    readonly property alias topicState: detail
    // The height of the head over the lists, and how far the shown tab's list has moved.
    property real headHeight: 0
    property real scrolled: 0
    property int shownIndex: 0

    onCreate: detail.load()

    CommunityTopicState {
        id: detail
        topicId: topicPage.topicId
        onChanged: topicPage.setAppTitle(detail.topic.name || "", "transparent")
        onFinishRequested: topicPage.finishIfTop()
    }
    CommunitySections { id: config }

    LoadStatusShowLoading {
        objectName: "topicLoading"
        anchors.fill: parent
        visible: detail.loading
    }
    LoadStatusNoData {
        objectName: "topicNoData"
        anchors.fill: parent
        visible: !detail.loading && Object.keys(detail.topic).length === 0
    }
    Loader {
        anchors.fill: parent
        active: !detail.loading && Object.keys(detail.topic).length > 0
        sourceComponent: Item {
            // The body scrolls as one: the shown tab's list runs under the head laid over it,
            // which leaves room for the head in its header and moves the head with it.
            Item {
                id: body
                x: StyleTheme.margin
                width: parent.width - x - StyleTheme.margin - (Utils.isPC ? StyleTheme.rightWidth : 0)
                height: parent.height
                clip: true
                GenCustomNav {
                    id: sorts
                    objectName: "topicSortNav"
                    anchors.fill: parent
                    barHost: barSlot
                    type: "cover"
                    selectStyle: "font_red_246_14"
                    defaultStyle: "font_black_31_14"
                    titles: config.sortNames
                    pages: config.sorts.map(() => sortPage)
                    onCurrentIndexChanged: topicPage.shownIndex = currentIndex
                }
                Column {
                    id: head
                    objectName: "topicHead"
                    width: parent.width
                    y: -Math.min(height, topicPage.scrolled)
                    Item { width: 1; height: StyleTheme.w(10) }
                    Row {
                        objectName: "topicHeader"
                        width: parent.width
                        height: StyleTheme.w(100)
                        spacing: StyleTheme.w(12)
                        NetImageTool {
                            objectName: "topicPicture"
                            width: StyleTheme.w(100)
                            height: width
                            radius: StyleTheme.w(3)
                            address: Utils.getPICURL(detail.topic)
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - x
                            StyledText {
                                objectName: "topicIntro"
                                width: parent.width
                                textStyle: "font_black_31_13"
                                wrapMode: Text.Wrap
                                maximumLineCount: 3
                                elide: Text.ElideRight
                                text: detail.topic.intro || ""
                            }
                            Item { width: 1; height: StyleTheme.w(10) }
                            Row {
                                spacing: StyleTheme.w(16)
                                StyledText { objectName: "topicPosts"; textStyle: "font_gray_153_12"; text: detail.postLine }
                                StyledText { objectName: "topicViews"; textStyle: "font_gray_153_12"; text: detail.viewLine }
                            }
                        }
                    }
                    Item { width: 1; height: StyleTheme.w(15) }
                    Rectangle { width: parent.width; height: StyleTheme.w(0.5); color: StyleTheme.gray230Color }
                    Item { width: 1; height: StyleTheme.w(10) }
                    Item {
                        id: barSlot
                        width: parent.width
                        height: childrenRect.height
                    }
                    onHeightChanged: topicPage.headHeight = height
                    Component.onCompleted: topicPage.headHeight = height
                }
            }
            Loader {
                active: Utils.isPC
                x: parent.width - width
                width: StyleTheme.rightWidth
                height: parent.height
                sourceComponent: RightModuleUI { color: "white" }
            }
        }
    }
    Component {
        id: sortPage
        PageViewMixin {
            id: holder
            readonly property int pageIndex: parent ? parent.pageIndex : 0
            readonly property var entry: config.sorts[pageIndex] || ({})
            readonly property bool shown: pageIndex === topicPage.shownIndex
            function follow() {
                if (shown)
                    topicPage.scrolled = typePage.scrolled
            }
            onShownChanged: follow()
            CommunityTypePage {
                id: typePage
                feedMode: false
                topicId: topicPage.topicId
                sort: holder.entry.sort || ""
                topInset: topicPage.headHeight
                onScrolledChanged: holder.follow()
            }
        }
    }
}
