import QtQuick
import QtQuick.Controls.Basic
import Vexa

// The sub-tab bar many pages put at their top: a 44-unit bar of tab labels over a swiping
// page view, linked both ways. With no titles it draws nothing.
Item {
    id: nav
    property var titles: []
    property list<Component> pages
    property string defaultStyle: "font_black_31_14"
    property string selectStyle: "font_black_31_14_medium"
    property int initIndex: 0
    property bool isCenter: false
    property bool isGuide: false
    property real labelPadding: 20
    property real leftMargin: 0
    property real margin: 0
    property Component rightChild
    property var selectFunc
    // "cover", "dotline" (default), "line", or anything else for bare labels
    property string type: "dotline"
    // A page whose head scrolls away with the page's list puts the bar in that head; the
    // pages then take the whole height.
    property Item barHost: null

    readonly property int currentIndex: swipe.currentIndex
    property bool tapSwitching: false
    visible: titles.length > 0

    // Switches as a swipe does; pages that own the bar receive this through selectFunc.
    function switchTo(index) {
        if (index < 0 || index >= titles.length || index === swipe.currentIndex)
            return
        swipe.currentIndex = index
    }
    function tapTab(index) {
        if (index === swipe.currentIndex)
            return
        tapSwitching = true
        swipe.currentIndex = index
        tapClear.restart()
    }

    Component.onCompleted: {
        if (typeof selectFunc === "function")
            selectFunc(switchTo)
    }

    Timer {
        id: tapClear
        interval: 400 // the 200 ms page animation, then 200 ms more
        onTriggered: nav.tapSwitching = false
    }

    Row {
        id: bar
        objectName: "navBar"
        parent: nav.barHost || nav
        x: StyleTheme.w(nav.margin)
        width: nav.width - 2 * StyleTheme.w(nav.margin)
        height: nav.titles.length > 0 ? StyleTheme.navHegiht : 0

        Loader {
            id: leftBlock
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: nav.isGuide ? guideAddress : leftSpacer
        }
        ListView {
            id: tabs
            objectName: "navTabs"
            width: bar.width - leftBlock.width - rightBlock.width
            height: bar.height
            orientation: ListView.Horizontal
            clip: true
            model: nav.titles
            currentIndex: swipe.currentIndex
            highlightFollowsCurrentItem: false
            onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
            // Centred tabs: the margin follows the tabs' width, which the list only knows once it
            // laid them out with the margin it has; set after each change rather than bound, so
            // that the two never chase each other.
            function centre() {
                const margin = nav.isCenter ? Math.max(0, (width - contentWidth) / 2) : 0
                if (Math.abs(margin - leftMargin) > 0.5)
                    leftMargin = margin
            }
            onWidthChanged: Qt.callLater(centre)
            onContentWidthChanged: Qt.callLater(centre)
            Component.onCompleted: centre()
            boundsBehavior: Flickable.StopAtBounds
            delegate: NavTabLabel {
                height: tabs.height
                text: modelData
                selected: index === swipe.currentIndex
                labelStyle: selected ? nav.selectStyle : nav.defaultStyle
                decoration: nav.type
                padding: StyleTheme.w(nav.labelPadding)
                onTapped: nav.tapTab(index)
            }
        }
        Loader {
            id: rightBlock
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: nav.isGuide ? guideSearch : nav.rightChild
        }
    }

    // Pages are built when first shown; those wrapped in PageViewMixin stay alive when hidden.
    KeepAlivePager {
        id: swipe
        objectName: "navPages"
        // Under the bar, or the whole height when a page's head holds the bar.
        anchors.top: nav.barHost ? nav.top : bar.bottom
        width: nav.width
        height: nav.height - (nav.barHost ? 0 : bar.height)
        pages: nav.titles.length > 0 ? nav.pages : []
        initialIndex: nav.initIndex
        Component.onCompleted: contentItem.highlightMoveDuration = 200
    }

    Component {
        id: leftSpacer
        Item { width: StyleTheme.w(nav.leftMargin); height: 1 }
    }
    Component {
        id: guideAddress
        Text {
            text: Utils.shortWebAddress
            font.pixelSize: StyleTheme.sp(14)
            color: StyleTheme.black31Color
            rightPadding: StyleTheme.w(12)
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: Utils.openURL((BaseStore.config.config || {}).forever_www || "")
            }
        }
    }
    Component {
        id: guideSearch
        Item {
            width: StyleTheme.w(27); height: StyleTheme.w(40)
            LocalPNG {
                anchors.centerIn: parent
                width: StyleTheme.w(14); height: width
                name: "ko_label_search"
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: GoSplitRouters.prepJumpRoute("/homesearchpage")
            }
        }
    }
}
