import QtQuick
import Vexa

// Text in one of the named styles ("font_black_31_14_medium", "nav_title_font"), with an
// ellipsis when it overflows. Always plain: names and titles from the backend are shown as
// stored, never read as markup.
Text {
    property string textStyle: "font_black_31_14"
    readonly property var resolvedStyle: StyleTheme.textStyle(textStyle)
    color: resolvedStyle.color || StyleTheme.black31Color
    font.pixelSize: resolvedStyle.size || StyleTheme.sp(14)
    font.weight: resolvedStyle.weight || Font.Normal
    elide: Text.ElideRight
    textFormat: Text.PlainText
}
