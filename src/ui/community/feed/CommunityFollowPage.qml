import QtQuick
import Vexa

// The section of the authors the user follows: their newest posts under the banners; an empty
// list shows its no-data view under the banners, where a pull-down still reloads it.
Item {
    id: page
    objectName: "communityFollowPage"
    property string type: ""
    property var sectionId: 0
    readonly property alias listState: state

    PostListState {
        id: state
        type: page.type
        sectionId: page.sectionId
    }
    PostListView {
        id: list
        anchors.fill: parent
        listState: state
        noDataInFrame: true
        head: Component {
            FeedHead {
                width: list.width
                listState: state
                showsTopics: false
                showsRule: false
                autoplay: list.frame.headerStatus !== "running"
            }
        }
    }
}
