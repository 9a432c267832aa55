import QtQuick
import QtQuick.Controls.Basic

// A swiping page view that builds each page the first time it comes into view and releases it
// once it has left, unless the page asks to be kept (it is wrapped in PageCacheMixin or
// PageViewMixin). A bar of many tabs then costs the pages the user looked at, and a kept page
// comes back as it was left: the same object, its items and its scroll position.
SwipeView {
    id: pager
    property list<Component> pages
    // The page shown first, set before any page is built so that no other page is built for it.
    property int initialIndex: 0
    // Pages are built only from here on: once the view is complete, has pages and shows the
    // initial one.
    property bool started: false
    property bool completed: false
    clip: true

    function begin() {
        if (started || !completed || pages.length === 0)
            return
        if (initialIndex > 0 && initialIndex < pages.length) {
            const duration = contentItem.highlightMoveDuration
            contentItem.highlightMoveDuration = 0
            setCurrentIndex(initialIndex)
            contentItem.positionViewAtIndex(initialIndex, ListView.Beginning)
            contentItem.highlightMoveDuration = duration
        }
        started = true
    }
    Component.onCompleted: {
        completed = true
        begin()
    }
    // Pages that arrive later (a category list answered) start the view then.
    onPagesChanged: Qt.callLater(begin)

    Repeater {
        model: pager.pages.length
        Item {
            id: slot
            objectName: "pagerSlot" + index
            // Seen, even in part.
            readonly property bool inView: Math.abs(index * (pager.width + pager.spacing) + pager.contentItem.originX
                                                    - pager.contentItem.contentX) < pager.width
            // Set once the page is built, from what the page asks for.
            property bool kept: false
            // Shown, or dragged into view by the user; the pages a tap's slide only passes over
            // are not built.
            readonly property bool wanted: pager.started
                && (index === pager.currentIndex || (inView && pager.contentItem.moving))
            // A built page stays while any of it is seen, so that it slides out whole, and for
            // good when it is kept. Set here rather than bound, as it depends on the page built.
            function sync() {
                loader.active = kept || wanted || (inView && loader.active)
            }
            onWantedChanged: sync()
            onInViewChanged: sync()
            Component.onCompleted: sync()
            Loader {
                id: loader
                // Read by the page built here: one component serves every page of a list.
                readonly property int pageIndex: index
                anchors.fill: parent
                active: false
                sourceComponent: pager.pages[index]
                onLoaded: slot.kept = item.keepAlive === true
            }
        }
    }
}
