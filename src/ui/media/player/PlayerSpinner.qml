import QtQuick
import Vexa

// The player's white spinner over a light grey track.
Item {
    width: 50
    height: 50
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: StyleTheme.w(1)
        border.color: "#FFBDBDBD"
    }
    Spinner {
        anchors.fill: parent
        color: "white"
        strokeWidth: StyleTheme.w(1)
    }
}
