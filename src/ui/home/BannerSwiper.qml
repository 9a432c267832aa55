import QtQuick
import Vexa

// The full-width banner carousel: width × (width × ratio) on grey, clipped to the corner radius,
// with the page indicator at its bottom right. Plays by itself only with two banners or more.
Rectangle {
    id: swiper
    property var banners: []
    property real cornerRadius: 0
    property real ratio: 0.5
    readonly property alias carousel: view
    height: width * ratio
    radius: cornerRadius
    color: StyleTheme.gray204Color
    clip: true

    BannerCarousel {
        id: view
        objectName: "bannerSwiper"
        anchors.fill: parent
        banners: swiper.banners
        autoplay: swiper.banners.length >= 2
        delegate: Item {
            required property var modelData
            width: view.slideWidth
            height: view.height
            NetImageTool {
                anchors.fill: parent
                radius: swiper.cornerRadius
                address: Utils.getPICURL(parent.modelData)
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: view.open(parent.modelData)
            }
        }
    }
    BannerIndicator {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: StyleTheme.w(10)
        anchors.bottomMargin: StyleTheme.w(10)
        count: swiper.banners.length
        current: view.currentIndex
    }
}
