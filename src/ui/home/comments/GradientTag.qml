import QtQuick
import Vexa

// A small white-lettered tag on a left-to-right gradient (the official and pinned tags).
Rectangle {
    id: tag
    property alias text: label.text
    property real fontUnits: 9
    property var colours: StyleTheme.gradRed
    width: label.implicitWidth + StyleTheme.w(10)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: tag.colours[0] }
        GradientStop { position: tag.colours.length > 2 ? 0.5 : 1; color: tag.colours[1] }
        GradientStop { position: 1; color: tag.colours[tag.colours.length - 1] }
    }
    StyledText {
        id: label
        anchors.centerIn: parent
        textStyle: "font_white_255_9"
        font.pixelSize: StyleTheme.sp(tag.fontUnits)
    }
}
