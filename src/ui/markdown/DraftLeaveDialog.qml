import QtQuick
import Vexa

// The question before leaving an editor page that holds text the server has not taken: keep
// it as a draft for the next opening, or throw it away; the close icon stays on the page.
// draftState answers leaveNeedsAsking() and does keepDraft() and dropDraft(); decided() follows
// either answer, and the page then closes itself.
EditorDialog {
    id: prompt
    objectName: "leaveDialog"
    required property var draftState
    property alias message: messageText.text
    signal decided()

    // The page's back action (back arrow, Escape, the mouse's back button): whether the page
    // may go at once. A box open on the page takes the action first; unsaved text asks.
    function allowsLeaving() {
        const boxes = prompt.parent ? prompt.parent.children : []
        for (let i = boxes.length - 1; i >= 0; --i) {
            const box = boxes[i]
            if (box.boxOpen === true && typeof box.backAction === "function") {
                box.backAction()
                return false
            }
        }
        if (!draftState.leaveNeedsAsking())
            return true
        open()
        return false
    }

    title: Utils.txt("wxts")
    cancelText: Utils.txt("fqcgao")
    confirmText: Utils.txt("blcgao")
    onConfirmed: {
        draftState.keepDraft()
        close()
        decided()
    }
    onCancelled: {
        draftState.dropDraft()
        close()
        decided()
    }
    Text {
        id: messageText
        width: parent.width
        color: StyleTheme.gray102Color
        font.pixelSize: StyleTheme.sp(14)
        wrapMode: Text.Wrap
    }
}
