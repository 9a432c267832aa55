import QtQuick
import Vexa

// A main tab's page: its own page file when it is built, else its title over an empty area.
Loader {
    id: page
    property var tab: ({})
    readonly property bool built: GoSplitRouters.hasPage(tab.page || "")
    source: built ? GoSplitRouters.pageUrl(tab.page) : ""
    sourceComponent: built ? undefined : placeholder
    Component {
        id: placeholder
        TabPlaceholder { title: page.tab.title || "" }
    }
}
