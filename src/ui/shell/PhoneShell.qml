import QtQuick
import QtQuick.Controls.Basic
import Vexa

// The phone shell: all five tab pages stay alive side by side, only the selected one on
// screen, above a 55-unit bottom bar. Pages opened by route go onto a stack of its own.
Item {
    id: shell
    objectName: "phoneShell"
    property var tabs: []
    property int selectedTab: 0

    Connections {
        target: GoSplitRouters
        function onPushRequested(page, properties, route) { stack.push(String(page), properties) }
        function onPopRequested() { stack.popPage() }
        function onBackRequested() { stack.backPage() }
    }

    PageStack {
        id: stack
        objectName: "phoneStack"
        anchors.fill: parent
        initialItem: tabsPage
        Component.onCompleted: GoSplitRouters.openPendingRoutes()
    }

    Component {
        id: tabsPage
        Item {
            Item {
                id: pages
                width: shell.width
                height: shell.height - bottomBar.height
                clip: true
                Repeater {
                    model: shell.tabs
                    TabPage {
                        x: (index - shell.selectedTab) * shell.width
                        width: shell.width
                        height: pages.height
                        tab: modelData
                    }
                }
            }
            Rectangle {
                id: bottomBar
                objectName: "bottomBar"
                y: pages.height
                width: shell.width
                height: StyleTheme.botHegiht
                color: "white"
                Rectangle { width: parent.width; height: Math.max(1, StyleTheme.w(0.5)); color: StyleTheme.gray230Color }
                Row {
                    anchors.fill: parent
                    Repeater {
                        model: shell.tabs
                        Item {
                            width: bottomBar.width / Math.max(1, shell.tabs.length)
                            height: bottomBar.height
                            readonly property bool selected: index === shell.selectedTab
                            LocalPNG {
                                anchors.centerIn: parent
                                visible: parent.selected
                                width: StyleTheme.w(28); height: StyleTheme.w(27)
                                name: modelData.icon
                            }
                            Text {
                                anchors.centerIn: parent
                                visible: !parent.selected
                                text: modelData.title
                                font.pixelSize: StyleTheme.sp(12)
                                font.weight: Font.Medium
                                color: StyleTheme.black31Color
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: shell.selectedTab = index
                            }
                        }
                    }
                }
            }
        }
    }
}
