import QtQuick
import Vexa

// A tab whose page is not built yet: its title over an empty area.
Item {
    property string title
    StyledText {
        objectName: "tabPlaceholderTitle"
        x: 0
        y: StyleTheme.topHeight + (StyleTheme.navHegiht - height) / 2
        textStyle: "font_black_31_20_semi"
        text: parent.title
    }
    LoadStatusNoData {
        anchors.fill: parent
    }
}
