import QtQuick

// Holds a page of a tab or page view alive. A KeepAlivePager builds a page when it first comes
// into view and releases it once it has left, unless the page is wrapped in this holder: then it
// stays for the pager's whole life, and its items, page number and scroll position are there when
// the user comes back. The wrapped page fills the holder.
Item {
    id: holder
    // Read by the pager when it has built the page.
    readonly property bool keepAlive: true
    default property Item page
    onPageChanged: {
        if (!page)
            return
        page.parent = holder
        page.anchors.fill = holder
    }
}
