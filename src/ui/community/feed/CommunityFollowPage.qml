import QtQuick
import Vexa

// The section of the authors the user follows: their newest posts under the banners; an empty
// list shows its no-data view under the banners, where a pull-down still reloads it.
Item {
    id: page
    objectName: "communityFollowPage"
    property string type: ""
    property var sectionId: 0
    readonly property alias listState: feedState

    PostListState {
        id: feedState
        type: page.type
        sectionId: page.sectionId
    }
    PostListView {
        id: list
        anchors.fill: parent
        listState: feedState
        noDataInFrame: true
        head: Component {
            FeedHead {
                width: list.width
                listState: feedState
                showsTopics: false
                showsRule: false
                autoplay: list.frame.headerStatus !== "running"
            }
        }
    }
}
