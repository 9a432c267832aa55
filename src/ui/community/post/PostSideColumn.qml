import QtQuick
import Vexa

// The post page's side column: the banners, then the share and go-to-top buttons at its bottom
// right.
Item {
    id: column
    property var banners: []
    signal shareTapped()
    signal topTapped()

    BannerSwiper {
        objectName: "postBanners"
        visible: column.banners.length > 0
        x: StyleTheme.w(13)
        y: StyleTheme.w(10)
        width: parent.width - 2 * x
        height: visible ? width * ratio : 0
        banners: column.banners
        cornerRadius: StyleTheme.w(3)
        ratio: 3 / 7
    }

    Column {
        anchors.right: parent.right
        anchors.rightMargin: StyleTheme.w(13)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: StyleTheme.w(10)
        spacing: StyleTheme.w(25)
        LocalPNG {
            objectName: "postShareCopy"
            width: StyleTheme.w(35); height: width
            name: "ko_share_info"
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: column.shareTapped() }
        }
        LocalPNG {
            objectName: "postGoTop"
            width: StyleTheme.w(35); height: width
            name: "ko_go_top"
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: column.topTapped() }
        }
    }
}
