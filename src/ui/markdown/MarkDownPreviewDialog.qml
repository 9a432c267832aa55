import QtQuick
import QtQuick.Controls.Basic
import Vexa

// The preview of an editor page: the HTML the server rendered, drawn by the same sanitised body
// renderer as an article, in a 600 × 600 scrolling box.
EditorDialog {
    id: previewDialog
    objectName: "previewDialog"
    property string html: ""

    confirmText: ""
    boxWidth: StyleTheme.w(600) + 2 * StyleTheme.w(20)
    Flickable {
        objectName: "previewScroll"
        width: parent.width
        height: Math.min(StyleTheme.w(600), previewDialog.height - StyleTheme.w(120))
        contentHeight: previewBody.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        HtmlBody {
            id: previewBody
            objectName: "previewBody"
            width: parent.width
            html: previewDialog.visible ? previewDialog.html : ""
        }
        ScrollBar.vertical: ScrollBar {}
    }
}
