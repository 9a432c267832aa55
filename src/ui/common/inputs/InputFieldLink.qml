import QtQuick
import Vexa

// What both comment bars do with their text field: it follows the state's text when the state
// changes it (a send that went through), takes the focus a moment after the bar opens, once it
// is laid out, and gives it back to fallback when the bar closes.
Item {
    id: link
    property InputBarState barState
    property Item field
    property Item fallback
    visible: false

    function unfocus() {
        link.field.focus = false
        if (link.field.activeFocus)
            link.fallback.forceActiveFocus()
    }
    // The input opener: true opens, false closes; answers whether it was open before.
    function setOpen(value) {
        const was = link.barState.setOpen(value)
        focusTimer.restart()
        return was
    }

    Timer {
        id: focusTimer
        interval: 100
        onTriggered: {
            if (link.barState.open)
                link.field.forceActiveFocus()
            else if (Utils.unFocusNode())
                link.unfocus()
        }
    }
    // A binding would be undone by the first edit; the field's own edits go the other way.
    Connections {
        target: link.barState
        function onTextChanged() {
            if (link.field.text !== link.barState.text)
                link.field.text = link.barState.text
        }
    }
    Connections {
        target: link.field
        function onTextChanged() { link.barState.text = link.field.text }
    }
}
