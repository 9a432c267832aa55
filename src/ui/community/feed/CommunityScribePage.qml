import QtQuick
import Vexa

// The section of the clubs the user subscribes to: their authors' newest posts, without
// subscribe buttons, under banners that always play.
Item {
    id: page
    objectName: "communityScribePage"
    property string type: ""
    property var sectionId: 0
    readonly property alias listState: feedState

    PostListState {
        id: feedState
        type: page.type
        sectionId: page.sectionId
        hearsEvents: false
    }
    PostListView {
        id: list
        anchors.fill: parent
        listState: feedState
        isSubscript: false
        noDataInFrame: true
        head: Component {
            FeedHead {
                width: list.width
                listState: feedState
                showsTopics: false
                showsRule: false
            }
        }
    }
}
