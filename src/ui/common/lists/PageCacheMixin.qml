import QtQuick

// Keeps a page inside a tab or page view alive while it is switched out, so its items, page
// number and scroll position survive. Pages in this program are never unloaded by their
// containers, so the wrapper only has to hold the page and size it.
Item {
    default property alias page: holder.data
    Item {
        id: holder
        anchors.fill: parent
    }
}
