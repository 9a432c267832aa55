import QtQuick
import Vexa

// The mine tab: the user's head (or the login link of a guest), the VIP banner, the server's
// navigation adverts, the gold and community cards and the grid of entries into the user
// center, over a light blue page with the top picture behind its head. Pull down to refresh.
Item {
    id: page
    objectName: "minePage"
    readonly property real margin: StyleTheme.margin
    readonly property real contentWidth: width - 2 * margin

    Rectangle {
        anchors.fill: parent
        color: "#FFF1F5FD"
    }

    MineState {
        id: centerState
        objectName: "mineState"
        onFetched: if (refresh.headerStatus === "running") refresh.refreshDone()
    }

    LoadStatusShowLoading {
        objectName: "mineLoading"
        anchors.fill: parent
        visible: centerState.loading
    }

    EasyPullRefresh {
        id: refresh
        anchors.fill: parent
        visible: !centerState.loading
        canLoad: false
        onRefreshRequested: centerState.fetch()
        listHeader: Component {
            Item {
                width: page.width
                height: body.height + page.margin
                LocalPNG {
                    width: page.contentWidth + StyleTheme.w(26)
                    height: width * 150 / 375
                    x: (page.width - width) / 2
                    name: "ko_mine_topbg"
                    fit: Image.Stretch
                }
                Column {
                    id: body
                    x: page.margin
                    width: page.contentWidth
                    spacing: StyleTheme.w(12)
                    Item { width: 1; height: StyleTheme.topHeight + StyleTheme.w(10) }
                    MineHead { width: parent.width; mineState: centerState }
                    LocalPNG {
                        objectName: "mineVipBanner"
                        x: page.margin
                        width: parent.width - 2 * page.margin
                        height: width * 55 / 350
                        name: "ko_mine_vip_bg"
                        fit: Image.Stretch
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: GoSplitRouters.prepJumpRoute("/minevipcenterpage")
                        }
                    }
                    MineAdverts { width: parent.width; mineState: centerState }
                    MineCards { width: parent.width; mineState: centerState }
                    MineEntryGrid { width: parent.width; mineState: centerState }
                }
            }
        }
    }
}
