import QtQuick
import Vexa

// The link dialog of the body editor: the link's text and address. Its confirmation does
// nothing until both are filled, then hands them to linkChosen and closes.
EditorDialog {
    id: dialog
    objectName: "linkDialog"
    signal linkChosen(string text, string link)

    // Opens with the body's selected text, focusing the first field still to be filled.
    function openWith(selected) {
        textEntry.text = selected
        linkEntry.text = ""
        open()
        if (selected === "")
            textEntry.field.forceActiveFocus()
        else
            linkEntry.field.forceActiveFocus()
    }

    onConfirmed: {
        if (textEntry.text === "" || linkEntry.text === "")
            return
        dialog.linkChosen(textEntry.text, linkEntry.text)
        dialog.close()
    }

    EditorTextField {
        id: textEntry
        objectName: "linkText"
        width: parent.width
        label: "Text"
        hint: Utils.txt("qsrnr")
        onAccepted: linkEntry.field.forceActiveFocus()
    }
    EditorTextField {
        id: linkEntry
        objectName: "linkAddress"
        width: parent.width
        label: "Link"
        hint: Utils.txt("qsrlj")
        onAccepted: dialog.confirmed()
    }
}
