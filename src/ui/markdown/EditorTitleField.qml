import QtQuick
import QtQuick.Controls.Basic
import Vexa

// The title field of the editor pages: 40 high, a thin grey border, one line of at most 50
// characters.
TextField {
    width: parent ? parent.width : 0
    height: StyleTheme.w(40)
    maximumLength: 50
    placeholderText: Utils.txt("qtxxbt")
    placeholderTextColor: StyleTheme.gray153Color
    color: StyleTheme.black31Color
    font.pixelSize: StyleTheme.sp(15)
    selectByMouse: true
    background: Rectangle {
        radius: StyleTheme.w(3)
        border.width: 1
        border.color: StyleTheme.gray204Color
    }
}
