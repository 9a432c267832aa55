import QtQuick
import Vexa

// The server's navigation adverts on a rounded panel: the large banner above a row of the
// small ones, which share the row equally. Nothing at all without a small advert.
Rectangle {
    id: panel
    objectName: "mineAdverts"
    property MineState mineState
    readonly property var smallAds: mineState ? mineState.smallAds : []
    readonly property var bigAd: mineState ? mineState.bigAd : ({})
    readonly property bool hasBig: Object.keys(bigAd).length > 0
    readonly property real gap: StyleTheme.w(10)
    visible: smallAds.length > 0
    height: visible ? column.height + 2 * gap : 0
    radius: StyleTheme.w(10)
    color: "white"

    Column {
        id: column
        x: panel.gap
        y: panel.gap
        width: panel.width - 2 * panel.gap
        spacing: panel.gap
        NetImageTool {
            objectName: "mineBigAd"
            visible: panel.hasBig
            width: parent.width
            height: visible ? StyleTheme.w(55) : 0
            address: panel.hasBig ? Utils.getPICURL(panel.bigAd) : ""
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: Utils.openRoute(panel.bigAd)
            }
        }
        Row {
            id: smallRow
            width: parent.width
            spacing: panel.gap
            readonly property real cellWidth: (width - (panel.smallAds.length - 1) * spacing) / Math.max(1, panel.smallAds.length)
            Repeater {
                model: panel.smallAds
                NetImageTool {
                    objectName: "mineSmallAd"
                    width: smallRow.cellWidth
                    height: width * 55 / 175
                    address: Utils.getPICURL(modelData)
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: Utils.openRoute(modelData)
                    }
                }
            }
        }
    }
}
