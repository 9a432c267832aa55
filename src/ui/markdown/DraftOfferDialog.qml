import QtQuick
import Vexa

// An editor page opens over an earlier draft: restore it or throw it away (no third way, so the
// page never starts keeping before the writer decided). draftState does restoreDraft() and
// discardDraft().
EditorDialog {
    id: offer
    objectName: "draftDialog"
    required property var draftState
    property alias message: messageText.text

    title: Utils.txt("wxts")
    closable: false
    cancelText: Utils.txt("fqcgao")
    confirmText: Utils.txt("hfcgao")
    onConfirmed: {
        draftState.restoreDraft()
        close()
    }
    onCancelled: {
        draftState.discardDraft()
        close()
    }
    Text {
        id: messageText
        width: parent.width
        color: StyleTheme.gray102Color
        font.pixelSize: StyleTheme.sp(14)
        wrapMode: Text.Wrap
    }
}
