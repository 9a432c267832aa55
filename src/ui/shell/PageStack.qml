import QtQuick
import QtQuick.Controls.Basic

// The stack of pages opened by route, above a first page that always stays. Going back pops the
// top page together with the pages under it that closed themselves while covered (a page whose
// request or notice ended while another page was open over it): the user comes back to the
// first page still open, never to one that is only waiting to go.
StackView {
    id: stack

    function popPage() {
        if (depth <= 1)
            return
        let below = depth - 2
        while (below > 0 && isClosed(get(below, StackView.DontLoad)))
            --below
        pop(get(below, StackView.DontLoad))
    }
    // The window's back action: the top page decides (it may ask first); a plain item just goes.
    function backPage() {
        if (depth <= 1)
            return
        if (currentItem && typeof currentItem.goBack === "function")
            currentItem.goBack()
        else
            popPage()
    }
    function isClosed(item) { return item !== null && item.closed === true }
}
