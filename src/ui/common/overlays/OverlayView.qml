import QtQuick
import Vexa

// What every overlay view shares: its request and how it goes away.
Item {
    id: view
    anchors.fill: parent
    property var spec: ({})
    property bool finished: false
    // A modal view holds the window: the pages below take no back action while it shows.
    property bool modal: true
    // A sheet holds a page: closing all notices and loading overlays leaves it open.
    property bool sheet: false
    // Closing all notices and loading overlays leaves it open: a sheet, or a lasting dialog (an
    // ended login), which tells of the program and not of the page that closes its overlays.
    readonly property bool lasting: sheet || spec.lasting === true
    // Escape reached this view, the topmost modal one. Views that the user may dismiss close
    // here as their own cancel control would; the others stay.
    signal escapePressed()
    // Enter goes to the topmost modal view that takes it (a question's confirm button) rather
    // than to the page under it.
    property bool takesEnter: false
    signal enterPressed()

    // Removes the view and tells Utils (confirmed: a dialog's confirm button).
    function dismiss(confirmed) {
        if (finished)
            return
        finished = true
        view.visible = false
        Utils.overlayFinished(spec.id, confirmed)
        view.destroy()
    }
}
