import QtQuick
import Vexa

// A post list in one sort order: a section's posts (feed mode) or a topic's (topic mode), under
// the head block. A pull-down holds the banners still until page 1 is back.
Item {
    id: page
    objectName: "communityTypePage"
    property string type: ""
    property string sort: "new"
    property var sectionId: 0
    property string topicId: ""
    property bool feedMode: true
    readonly property alias listState: feedState
    // Room at the top for a head laid over the list (the topic page's), and how far the list
    // has moved from its start: that head follows it, pull-downs included.
    property real topInset: 0
    readonly property real scrolled: list.frame.visible ? list.frame.listView.contentY - list.frame.listView.originY : 0

    PostListState {
        id: feedState
        source: page.feedMode ? "feed" : "topic"
        type: page.type
        sectionId: page.sectionId
        sort: page.sort
        topicId: page.topicId
    }
    PostListView {
        id: list
        anchors.fill: parent
        listState: feedState
        topInset: page.topInset
        head: Component {
            FeedHead {
                width: list.width
                listState: feedState
                autoplay: list.frame.headerStatus !== "running"
            }
        }
    }
}
