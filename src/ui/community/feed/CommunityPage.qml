import QtQuick
import Vexa

// The community tab: a tab per configured section, centred, starting on the section marked
// current (the first when none is). Follow and subscription sections have pages of their own;
// every other section lists its posts by sort order.
Item {
    id: community
    objectName: "communityPage"
    readonly property alias sections: config

    CommunitySections { id: config }

    Column {
        anchors.fill: parent
        Item { width: 1; height: StyleTheme.topHeight }
        GenCustomNav {
            objectName: "communityNav"
            width: parent.width
            height: parent.height - y
            isCenter: true
            titles: config.names
            initIndex: config.initialIndex
            pages: config.sections.map(() => sectionPage)
        }
    }
    Component {
        id: sectionPage
        PageViewMixin {
            id: holder
            readonly property var section: config.sections[parent ? parent.pageIndex : 0] || ({})
            // The section's page is made with its type and id, so that its first request is the
            // right one.
            Loader {
                Component.onCompleted: setSource(GoSplitRouters.pageUrl(config.pageFor(holder.section.type || "")),
                                                 { type: holder.section.type || "", sectionId: holder.section.id || 0 })
            }
        }
    }
}
