import QtQuick
import Vexa

// The desktop home header: the service's short address (it opens the lasting address of the
// configuration) and a search field look-alike that opens the search page.
Item {
    id: header
    height: StyleTheme.w(10 + 30)

    Row {
        y: StyleTheme.w(10)
        height: StyleTheme.w(30)
        Item { width: StyleTheme.w(13); height: 1 }
        StyledText {
            id: address
            objectName: "navAddress"
            anchors.verticalCenter: parent.verticalCenter
            textStyle: "font_black_31_16_bold"
            text: Utils.shortWebAddress
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: Utils.openURL((BaseStore.config.config || {}).forever_www || "")
            }
        }
        Item { width: StyleTheme.w(13); height: 1 }
        Rectangle {
            objectName: "navSearch"
            width: header.width - address.width - StyleTheme.w(13 * 3)
            height: parent.height
            radius: StyleTheme.w(15)
            color: StyleTheme.gray242Color
            StyledText {
                x: StyleTheme.w(14)
                anchors.verticalCenter: parent.verticalCenter
                textStyle: "font_gray_153_12"
                text: Utils.txt("srsgjz")
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: GoSplitRouters.prepJumpRoute("/homesearchpage")
            }
        }
    }
}
