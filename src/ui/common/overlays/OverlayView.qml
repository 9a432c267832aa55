import QtQuick
import Vexa

// What every overlay view shares: its request and how it goes away.
Item {
    id: view
    anchors.fill: parent
    property var spec: ({})
    property bool finished: false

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
