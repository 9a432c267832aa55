import QtQuick
import Qt5Compat.GraphicalEffects
import Vexa

// The coverflow banner carousel: the slide in view takes half the width, its neighbours show
// smaller and paler at the sides. Plays by itself as the caller asks, whatever the number of
// banners; not clipped, so the cards' shadows show.
Item {
    id: swiper
    property var banners: []
    property bool autoplay: true
    property real ratio: 0.5
    readonly property alias carousel: view
    height: width * ratio * 0.62

    BannerCarousel {
        id: view
        objectName: "bannerScaleSwiper"
        width: parent.width
        height: parent.width * swiper.ratio * 0.6
        anchors.centerIn: parent
        banners: swiper.banners
        autoplay: swiper.autoplay
        slideFraction: 0.5
        delegate: Item {
            id: slide
            required property var modelData
            // 0 in view, 1 one slide or more away.
            readonly property real away: Math.min(1, Math.abs(x + width / 2 - view.width / 2) / view.slideWidth)
            width: view.slideWidth
            height: view.height
            scale: 1 - 0.2 * away
            opacity: 1 - 0.5 * away
            z: 1 - away
            Rectangle {
                id: card
                anchors.fill: parent
                anchors.margins: StyleTheme.w(10)
                radius: StyleTheme.w(3)
                color: "white"
                // The shader-drawn shadow needs a GPU scene graph; the software one goes without.
                layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                layer.effect: DropShadow {
                    color: StyleTheme.gray204Color
                    radius: StyleTheme.w(10)
                    samples: 21
                    transparentBorder: true
                }
                NetImageTool {
                    anchors.fill: parent
                    radius: StyleTheme.w(3)
                    address: Utils.getPICURL(slide.modelData)
                }
            }
            MouseArea {
                anchors.fill: card
                cursorShape: Qt.PointingHandCursor
                onClicked: view.open(slide.modelData)
            }
        }
    }
    BannerIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: view.bottom
        anchors.bottomMargin: StyleTheme.w(3)
        count: swiper.banners.length
        current: view.currentIndex
    }
}
