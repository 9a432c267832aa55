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
        head: Component {
            FeedHead {
                width: list.width
                listState: feedState
                autoplay: list.frame.headerStatus !== "running"
            }
        }
    }
}
