import QtQuick
import Vexa

// One tab on the desktop: its page, padded 13 units left and right (not the mine tab), and
// the side column.
Item {
    id: view
    objectName: "tabView"
    property var tabs: []
    property int tabIndex: 0
    readonly property var tab: tabs[tabIndex] || ({})
    readonly property bool mineTab: tabIndex === 4

    TabPage {
        objectName: "tabPageArea"
        x: view.mineTab ? 0 : StyleTheme.margin
        width: view.width - side.width - (view.mineTab ? 0 : 2 * StyleTheme.margin)
        height: view.height
        tab: view.tab
    }
    RightModuleUI {
        id: side
        x: view.width - width
        width: StyleTheme.rightWidth
        height: view.height
        communityTab: view.tabIndex === 1
    }
}
