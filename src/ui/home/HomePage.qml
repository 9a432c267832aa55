import QtQuick
import Vexa

// The home tab: a tab per category over its page of content items. The desktop puts its home
// header above the tabs, starts on the category marked to be shown first and keeps every
// category page it built; the phone shows the tabs in guide form and treats every category as
// an ordinary one.
Item {
    id: home
    objectName: "homePage"
    readonly property alias homeState: categoriesState

    HomeState {
        id: categoriesState
        Component.onCompleted: start()
    }

    LoadStatusNetErrorWork {
        objectName: "homeError"
        anchors.fill: parent
        visible: categoriesState.error
        onTapped: categoriesState.start()
    }

    Loader {
        anchors.fill: parent
        active: !categoriesState.error && categoriesState.categories.length > 0
        sourceComponent: Utils.isPC ? desktop : phone
    }

    Component {
        id: desktop
        Column {
            NavModuleUI {
                width: parent.width
            }
            GenCustomNav {
                objectName: "homeNav"
                width: parent.width
                height: parent.height - y
                titles: categoriesState.names
                initIndex: categoriesState.initialIndex
                pages: categoriesState.categories.map(() => keptCategory)
            }
        }
    }
    Component {
        id: keptCategory
        PageViewMixin {
            id: holder
            readonly property var category: categoriesState.categories[parent ? parent.pageIndex : 0] || ({})
            HomeContentPage {
                mid: holder.category.mid || 0
                type: holder.category.type || ""
            }
        }
    }

    Component {
        id: phone
        Column {
            Item { width: 1; height: StyleTheme.topHeight }
            GenCustomNav {
                objectName: "homeNav"
                width: parent.width
                height: parent.height - y
                titles: categoriesState.names
                isGuide: true
                pages: categoriesState.categories.map(() => phoneCategory)
            }
        }
    }
    Component {
        id: phoneCategory
        HomeContentPage {
            readonly property var category: categoriesState.categories[parent ? parent.pageIndex : 0] || ({})
            mid: category.mid || 0
            type: "category"
        }
    }
}
