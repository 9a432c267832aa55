import QtQuick
import Vexa

// A paged list of posts in the refresh frame: a head block (banners, topics, notices) over one
// PostModuleUI item per post. A join made from an item's button is written into its row.
Item {
    id: posts
    property PostListState listState
    property bool isSubscript: true
    property bool isTime: false
    // The empty list shows its no-data view under the head block, inside the refresh frame.
    property bool noDataInFrame: false
    property Component head
    // Space left and right of each item.
    property real sideMargin: 0
    // Room left at the top for a head laid over the list that scrolls with it.
    property real topInset: 0
    readonly property alias frame: list.frame

    PagedListView {
        id: list
        objectName: "postList"
        anchors.fill: parent
        pagedModel: posts.listState ? posts.listState.model : null
        noDataInFrame: posts.noDataInFrame
        topInset: posts.topInset
        canLoad: pagedModel ? pagedModel.count > 0 : false
        listHeader: Component {
            Column {
                width: list.width
                Item { width: 1; height: posts.topInset }
                Loader {
                    width: parent.width
                    sourceComponent: posts.head
                }
                LoadStatusNoData {
                    objectName: "postListNoData"
                    visible: posts.noDataInFrame && list.pagedModel && list.pagedModel.count === 0
                    width: parent.width
                    height: visible ? implicitHeight + StyleTheme.w(80) : 0
                }
            }
        }
        delegate: PostModuleUI {
            required property int index
            required postId
            required title
            required excerpt
            required featured
            required createdAt
            required commentNum
            required viewNum
            required likeNum
            required countsLine
            required topicText
            required topicRoute
            required user
            required clubs
            required hasClub
            required isFans
            required cells
            required reviewLabel
            required reviewMark
            required route
            required datedRoute
            x: posts.sideMargin
            contentWidth: list.width - 2 * posts.sideMargin
            isSubscript: posts.isSubscript
            isTime: posts.isTime
            onJoined: posts.listState.model.updateItem(index, { isFans: 1 })
        }
    }
}
