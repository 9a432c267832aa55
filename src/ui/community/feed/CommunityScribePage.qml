import QtQuick
import Vexa

// The section of the clubs the user subscribes to: their authors' newest posts, without
// subscribe buttons, under banners that always play.
Item {
    id: page
    objectName: "communityScribePage"
    property string type: ""
    property var sectionId: 0
    readonly property alias listState: state

    PostListState {
        id: state
        type: page.type
        sectionId: page.sectionId
        hearsEvents: false
    }
    PostListView {
        id: list
        anchors.fill: parent
        listState: state
        isSubscript: false
        noDataInFrame: true
        head: Component {
            FeedHead {
                width: list.width
                listState: state
                showsTopics: false
                showsRule: false
            }
        }
    }
}
