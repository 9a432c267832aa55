import QtQuick
import Vexa

// What both purchase pages hold under their title bar: the loading and network-error views,
// the content in a pull-to-refresh frame, the pay bar with the service line under it, and on
// the desktop the side column at the right edge.
Item {
    id: frame
    property ShopState shopState
    property Component content
    readonly property real mainWidth: width - (Utils.isPC ? StyleTheme.rightWidth : 0)

    Connections {
        target: frame.shopState
        function onRefreshed() {
            if (refresh.headerStatus === "running")
                refresh.refreshDone()
        }
    }

    Item {
        width: frame.mainWidth
        height: frame.height

        LoadStatusShowLoading {
            objectName: "shopLoading"
            anchors.fill: parent
            visible: frame.shopState.loading && !frame.shopState.networkError
        }
        LoadStatusNetErrorWork {
            objectName: "shopNetError"
            anchors.fill: parent
            visible: frame.shopState.networkError
            onTapped: frame.shopState.retry()
        }
        EasyPullRefresh {
            id: refresh
            objectName: "shopRefresh"
            width: parent.width
            anchors.top: parent.top
            anchors.bottom: payBar.visible ? payBar.top : parent.bottom
            visible: !frame.shopState.loading && !frame.shopState.networkError
            canLoad: false
            onRefreshRequested: frame.shopState.refresh()
            listHeader: frame.content
        }
        Rectangle {
            id: payBar
            objectName: "shopPayBar"
            anchors.bottom: parent.bottom
            width: parent.width
            height: payColumn.height + StyleTheme.w(16)
            visible: refresh.visible && frame.shopState.selectedIndex >= 0
            color: "white"
            Column {
                id: payColumn
                x: StyleTheme.margin
                y: StyleTheme.w(10)
                width: parent.width - 2 * x
                spacing: StyleTheme.w(6)
                ShopGoldBox {
                    objectName: "shopPayButton"
                    width: parent.width
                    height: StyleTheme.w(44)
                    radius: height / 2
                    tappable: true
                    text: Utils.txt("ljzf") + " ¥" + frame.shopState.selectedPrice
                    onTapped: frame.shopState.pay()
                }
                Row {
                    objectName: "shopServiceLine"
                    anchors.horizontalCenter: parent.horizontalCenter
                    Text {
                        text: Utils.txt("zflx")
                        color: StyleTheme.gray153Color
                        font.pixelSize: StyleTheme.sp(12)
                    }
                    Text {
                        text: Utils.txt("zuxkf")
                        color: StyleTheme.blue25Color
                        font.pixelSize: StyleTheme.sp(12)
                    }
                    TapHandler { onTapped: GoSplitRouters.prepJumpRoute("/mineservicepage") }
                }
            }
        }
    }

    Loader {
        active: Utils.isPC
        x: frame.mainWidth
        width: StyleTheme.rightWidth
        height: frame.height
        sourceComponent: RightModuleUI { color: "white" }
    }
}
