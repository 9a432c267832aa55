import QtQuick
import QtQuick.Controls.Basic
import Vexa

// A grey input box of the account pages with its hint. It keeps only the characters of its
// kind, at most its length (AccountInput), whether typed or pasted.
TextField {
    id: field
    property string kind: "account"
    property bool masked: false
    property color fill: StyleTheme.gray245Color
    implicitHeight: StyleTheme.w(44)
    leftPadding: StyleTheme.w(15)
    rightPadding: StyleTheme.w(15)
    font.pixelSize: StyleTheme.sp(14)
    color: StyleTheme.black31Color
    placeholderTextColor: StyleTheme.gray153Color
    echoMode: masked ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    selectByMouse: true
    background: Rectangle {
        radius: StyleTheme.w(5)
        color: field.fill
    }
    onTextChanged: {
        const kept = AccountInput.filtered(text, kind)
        if (kept === text)
            return
        const cursor = cursorPosition - (text.length - kept.length)
        text = kept
        cursorPosition = Math.max(0, Math.min(cursor, kept.length))
    }
}
