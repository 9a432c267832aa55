import QtQuick
import Vexa

// The user's own posts in one review state (inside the user center's community page), in the
// dated layout with their review lines. Page 1 hands the counters of every state to
// countersCallback; "boggler_refresh" reloads the list behind the loading overlay.
Item {
    id: page
    objectName: "communityChildPage"
    property string cate: ""
    // Called with four texts: passed, waiting, refused, waiting for release ("" for none).
    property var countersCallback: null
    readonly property alias listState: feedState

    PostListState {
        id: feedState
        source: "own"
        cate: page.cate
        onCountersChanged: {
            if (typeof page.countersCallback === "function")
                page.countersCallback(counters[0], counters[1], counters[2], counters[3])
        }
    }
    PostListView {
        anchors.fill: parent
        listState: feedState
        isTime: true
        noDataInFrame: true
        sideMargin: StyleTheme.w(13)
    }
}
