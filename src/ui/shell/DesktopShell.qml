import QtQuick
import QtQuick.Controls.Basic
import Vexa

// The desktop split view: the 90-unit rail, a divider, and the secondary page stack whose
// first page is the selected tab's view. Routes push pages onto the stack; back pops them
// (the first page stays). Choosing another tab discards everything above the first page.
Item {
    id: shell
    objectName: "desktopShell"
    property var tabs: []
    property int selectedTab: 0
    property alias stack: stack

    function showTab(index) {
        selectedTab = index
        stack.clear(StackView.Immediate)
        stack.push(tabView, { tabIndex: index }, StackView.Immediate)
    }

    Timer {
        // The home tab shows about half a second after the shell, without a tap.
        running: true
        interval: 500
        onTriggered: {
            shell.showTab(shell.selectedTab)
            GoSplitRouters.openPendingRoutes()
        }
    }

    Connections {
        target: GoSplitRouters
        function onPushRequested(page, properties, route) {
            stack.push(String(page), properties)
        }
        function onPopRequested() { stack.popPage() }
        function onBackRequested() { stack.backPage() }
    }

    MainPage {
        id: rail
        width: StyleTheme.w(90)
        height: parent.height
        tabs: shell.tabs
        selectedTab: shell.selectedTab
        onTabChosen: (i) => shell.showTab(i)
    }
    Rectangle {
        id: divider
        x: rail.width
        width: 1
        height: parent.height
        color: StyleTheme.gray238Color
    }
    PageStack {
        id: stack
        objectName: "splitStack"
        x: divider.x + divider.width
        width: parent.width - x
        height: parent.height
        pushEnter: Transition { XAnimator { from: stack.width * 0.3; to: 0; duration: 200; easing.type: Easing.OutCubic } }
        popExit: Transition { XAnimator { from: 0; to: stack.width * 0.3; duration: 200; easing.type: Easing.InCubic } }
        pushExit: Transition {}
        popEnter: Transition {}
    }

    Component {
        id: tabView
        TabView { tabs: shell.tabs }
    }
}
