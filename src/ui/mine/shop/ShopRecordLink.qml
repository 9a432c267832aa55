import QtQuick
import Vexa

// The title bar's link to the purchase records.
Text {
    property string route
    objectName: "shopRecordLink"
    text: Utils.txt("czjl")
    color: StyleTheme.gray153Color
    font.pixelSize: StyleTheme.sp(14)
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: GoSplitRouters.prepJumpRoute(parent.route)
    }
}
