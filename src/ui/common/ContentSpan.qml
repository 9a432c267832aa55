import QtQuick
import QtQuick.Controls.Basic
import Vexa

// A text from the backend drawn as stored (blanks, tabs and line breaks kept, markup shown as
// text), its web addresses as links in lightStyle that open only through Utils.openURL, every
// line on the forced strut. extraSpan ({"text", "style"}) leads the text and answers taps with
// extraSpanActivated; leadingItem (a badge) sits before the first line, which makes room for it.
// With isCopy the text is selectable with a copy menu, and the extras are left out.
Item {
    id: span
    property string text
    property var style            // a style name or map; 14-point near-black when not given
    property var lightStyle       // the links' style; 14-point blue when not given
    property var extraSpan
    property Component leadingItem
    property real leadingSpacing: StyleTheme.w(5)
    property bool isCopy: false
    readonly property alias lineHeight: spanState.lineHeight
    signal extraSpanActivated()

    // The selectable form's loader gives its own implicit size: reading the loaded item's
    // directly makes a binding loop while the loader sizes it.
    implicitWidth: isCopy ? selectable.implicitWidth : plain.implicitWidth
    implicitHeight: Math.max(isCopy ? selectable.implicitHeight : plain.implicitHeight,
                             leading.item ? leading.y + leading.height : 0)

    ContentSpanState {
        id: spanState
        text: span.text
        style: span.style
        lightStyle: span.lightStyle
        extraSpan: span.extraSpan
        isCopy: span.isCopy
        firstLineIndent: leading.item ? leading.width + span.leadingSpacing : 0
        onExtraSpanActivated: span.extraSpanActivated()
    }

    // Not selectable: presses away from a link reach the items under it (a row's own tap).
    // Most spans are this one, so it is made directly; the selectable form only on demand.
    Text {
        id: plain
        objectName: span.isCopy ? "" : "contentSpanText"
        visible: !span.isCopy
        width: span.width
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        text: span.isCopy ? "" : spanState.html
        onLinkActivated: (link) => spanState.activate(link)
        HoverHandler { cursorShape: plain.hoveredLink ? Qt.PointingHandCursor : undefined }
    }
    Loader {
        id: selectable
        width: span.width
        active: span.isCopy
        sourceComponent: selectableText
    }
    Loader {
        id: leading
        objectName: "contentSpanLeading"
        active: !span.isCopy && span.leadingItem !== null
        sourceComponent: span.leadingItem
        y: Math.max(0, (spanState.lineHeight - height) / 2)
    }

    Component {
        id: selectableText
        TextEdit {
            id: edit
            objectName: "contentSpanText"
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            readOnly: true
            selectByMouse: true
            persistentSelection: true // the menu takes the focus; the selection stays for copy
            selectionColor: StyleTheme.blue25Color
            text: spanState.html
            onLinkActivated: (link) => spanState.activate(link)
            HoverHandler { cursorShape: edit.hoveredLink ? Qt.PointingHandCursor : Qt.IBeamCursor }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (point) => copyMenu.popup(point.position.x, point.position.y)
            }
            // The platform's copy menu: its words are the system's own, not the text table's.
            Menu {
                id: copyMenu
                objectName: "contentSpanMenu"
                width: StyleTheme.w(96)
                padding: StyleTheme.w(4)
                background: Rectangle {
                    radius: StyleTheme.w(5)
                    color: "white"
                    border.color: StyleTheme.gray230Color
                }
                delegate: MenuItem {
                    objectName: action ? action.objectName : ""
                    implicitHeight: StyleTheme.w(30)
                    font.pixelSize: StyleTheme.sp(13)
                }
                Action {
                    objectName: "contentSpanCopy"
                    text: "复制"
                    enabled: edit.selectedText.length > 0
                    onTriggered: edit.copy()
                }
                Action {
                    objectName: "contentSpanSelectAll"
                    text: "全选"
                    onTriggered: edit.selectAll()
                }
            }
        }
    }
}
