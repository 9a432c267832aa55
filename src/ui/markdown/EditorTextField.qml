import QtQuick
import QtQuick.Controls.Basic
import Vexa

// A one-line field of the editor's dialogs: its label above, a 2-wide near-black outline.
Column {
    id: entry
    property alias label: labelText.text
    property alias hint: field.placeholderText
    property alias text: field.text
    property alias maximumLength: field.maximumLength
    readonly property alias field: field
    signal accepted()
    spacing: StyleTheme.w(5)

    Text {
        id: labelText
        visible: text !== ""
        color: StyleTheme.gray102Color
        font.pixelSize: StyleTheme.sp(13)
    }
    TextField {
        id: field
        width: entry.width
        height: StyleTheme.w(40)
        color: StyleTheme.black31Color
        placeholderTextColor: StyleTheme.gray153Color
        font.pixelSize: StyleTheme.sp(14)
        selectByMouse: true
        onAccepted: entry.accepted()
        background: Rectangle {
            radius: StyleTheme.w(3)
            border.width: 2
            border.color: StyleTheme.black34Color
        }
    }
}
