import QtQuick
import Vexa

// The back arrow: a 17-unit picture in a larger tap area.
Item {
    id: back
    property string icon: "ko_nav_back"
    property real areaWidth: StyleTheme.w(27)
    signal tapped()
    width: areaWidth
    height: StyleTheme.w(40)
    LocalPNG {
        anchors.verticalCenter: parent.verticalCenter
        width: StyleTheme.w(17); height: width
        name: back.icon
    }
    MouseArea {
        objectName: "backArrow"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: back.tapped()
    }
}
