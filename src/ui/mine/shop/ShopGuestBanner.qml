import QtQuick
import Vexa

// The bar that asks a guest to log in before buying: the configuration's tips running
// sideways in white over the red gradient, then a forward arrow. Hidden without tips.
Item {
    id: banner
    objectName: "shopGuestBanner"
    property string tips: ""
    visible: tips !== ""
    height: visible ? StyleTheme.w(34) : 0

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: StyleTheme.gradRed[0] }
            GradientStop { position: 0.5; color: StyleTheme.gradRed[1] }
            GradientStop { position: 1; color: StyleTheme.gradRed[2] }
        }
    }
    Item {
        id: lane
        x: StyleTheme.w(13)
        width: arrow.x - x - StyleTheme.w(8)
        height: parent.height
        clip: true
        // 0 to 1: the tips enter at the right edge and leave at the left one.
        property real offset: 0
        NumberAnimation on offset {
            from: 0; to: 1
            loops: Animation.Infinite
            running: banner.visible
            duration: Math.max(4000, (lane.width + ticker.implicitWidth) / StyleTheme.w(40) * 1000)
        }
        Text {
            id: ticker
            objectName: "shopGuestTips"
            anchors.verticalCenter: parent.verticalCenter
            x: lane.width - lane.offset * (lane.width + implicitWidth)
            text: banner.tips
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: StyleTheme.sp(12)
        }
    }
    Text {
        id: arrow
        anchors.right: parent.right
        anchors.rightMargin: StyleTheme.w(13)
        anchors.verticalCenter: parent.verticalCenter
        text: "\u276F"
        color: "white"
        font.pixelSize: StyleTheme.sp(12)
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: GoSplitRouters.prepJumpRoute("/mineloginpage")
    }
}
