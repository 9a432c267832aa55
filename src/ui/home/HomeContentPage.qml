import QtQuick
import Vexa

// One category of the home tab: the coverflow banners of page 1 over the category's content
// items, in the refresh frame; the members-only veil over it where the category asks for one.
Item {
    id: page
    objectName: "homeContentPage"
    property alias mid: feed.mid
    property alias type: feed.type
    readonly property alias feedState: feed

    HomeContentState {
        id: feed
    }

    PagedListView {
        id: list
        objectName: "homeFeed"
        anchors.fill: parent
        pagedModel: feed.model
        listHeader: Component {
            Item {
                objectName: "feedBanners"
                width: StyleTheme.contentWidth
                height: feed.banners.length > 0 ? swiper.height + StyleTheme.w(10) : 0
                visible: feed.banners.length > 0
                BannerScaleSwiper {
                    id: swiper
                    width: parent.width
                    ratio: 3 / 7
                    banners: feed.banners
                    // Held still while a pull-down reloads them.
                    autoplay: list.frame.headerStatus !== "running"
                }
            }
        }
        delegate: NewsModuleUI {
            required itemId
            required itemType
            required title
            required cover
            required hot
            required redirect
            required meta
            required route
        }
    }

    Loader {
        anchors.fill: parent
        active: feed.veiled
        sourceComponent: MembersVeil {
            objectName: "membersVeil"
            source: list
            lines: feed.veilLines
        }
    }
}
