import QtQuick
import Vexa

// An ordinary section: a tab per sort order of the configuration, each the section's posts in
// that order.
Item {
    id: recom
    objectName: "communityRecomPage"
    property string type: ""
    property var sectionId: 0

    CommunitySections { id: config }

    GenCustomNav {
        objectName: "communitySortNav"
        anchors.fill: parent
        type: "cover"
        selectStyle: "font_red_246_14"
        defaultStyle: "font_black_31_14"
        titles: config.sortNames
        pages: config.sorts.map(() => sortPage)
    }
    Component {
        id: sortPage
        PageViewMixin {
            id: holder
            readonly property var entry: config.sorts[parent ? parent.pageIndex : 0] || ({})
            CommunityTypePage {
                type: recom.type
                sectionId: recom.sectionId
                sort: holder.entry.sort || ""
            }
        }
    }
}
