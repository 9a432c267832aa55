import QtQuick
import Vexa

// The article's right column: the banners, the "next" recommendation, the adverts, then the share and go-to-top buttons floating at
// its bottom right.
Item {
    id: column
    property var pageState
    readonly property var detail: pageState ? pageState.detail : ({})
    readonly property var qunAd: detail.qun_ad || null
    readonly property var redbagAd: detail.redbag_ad || null
    readonly property var banners: detail.banner || []
    readonly property var next: pageState ? pageState.next : ({})
    signal qunTapped()
    signal redbagTapped()
    signal shareTapped()
    signal topTapped()

    Column {
        x: StyleTheme.w(13)
        width: parent.width - 2 * x
        Item { width: 1; height: StyleTheme.w(10) }
        BannerSwiper {
            objectName: "articleBanners"
            visible: column.banners.length > 0
            width: parent.width
            height: visible ? width * ratio : 0
            banners: column.banners
            cornerRadius: StyleTheme.w(3)
            ratio: 3 / 7
        }
        Item { width: 1; height: StyleTheme.w(10); visible: column.banners.length > 0 }
        Column {
            objectName: "articleNext"
            visible: column.next.itemId !== undefined
            width: parent.width
            Item { width: 1; height: StyleTheme.w(15) }
            Text {
                text: Utils.txt("gwtj")
                color: StyleTheme.black31Color
                font.pixelSize: StyleTheme.sp(16)
                font.weight: Font.Bold
            }
            Item { width: 1; height: StyleTheme.w(10) }
            NewsModuleUI {
                style: 0
                contentWidth: 2 * parent.width + StyleTheme.w(5)
                itemId: column.next.itemId || 0
                itemType: column.next.itemType || ""
                title: column.next.title || ""
                cover: column.next.cover || ""
                hot: column.next.hot || false
                redirect: column.next.redirect || ""
                meta: column.next.meta || ""
                route: column.next.route || ""
            }
        }
        Item { width: 1; height: StyleTheme.w(15); visible: ads.visible }
        Row {
            id: ads
            objectName: "articleAdverts"
            visible: column.qunAd !== null || column.redbagAd !== null
            anchors.horizontalCenter: parent.horizontalCenter
            width: column.qunAd !== null && column.redbagAd !== null ? parent.width : implicitWidth
            spacing: column.qunAd !== null && column.redbagAd !== null
                     ? parent.width - 2 * StyleTheme.w(144) : 0
            NetImageTool {
                objectName: "qunAd"
                visible: column.qunAd !== null
                width: StyleTheme.w(144); height: StyleTheme.w(49.5)
                address: column.qunAd ? Utils.getPICURL(column.qunAd) : ""
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: column.qunTapped() }
            }
            NetImageTool {
                objectName: "redbagAd"
                visible: column.redbagAd !== null
                width: StyleTheme.w(144); height: StyleTheme.w(49.5)
                address: column.redbagAd ? Utils.getPICURL(column.redbagAd) : ""
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: column.redbagTapped() }
            }
        }
    }

    Column {
        anchors.right: parent.right
        anchors.rightMargin: StyleTheme.w(13)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: StyleTheme.w(10)
        spacing: StyleTheme.w(25)
        LocalPNG {
            objectName: "floatingShare"
            width: StyleTheme.w(35); height: width
            name: "ko_share_info"
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: column.shareTapped() }
        }
        LocalPNG {
            objectName: "goTop"
            width: StyleTheme.w(35); height: width
            name: "ko_go_top"
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: column.topTapped() }
        }
    }
}
