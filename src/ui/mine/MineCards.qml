import QtQuick
import Vexa

// The gold card (balance, opens the gold center) and the community card (subscribers, opens
// the user's club; a guest meets the login prompt), side by side.
Row {
    id: cards
    property MineState mineState
    spacing: StyleTheme.w(10)
    readonly property real cardWidth: (width - spacing) / 2

    Repeater {
        model: [
            { name: "mineGoldCard", picture: "ko_mine_coin_bg", title: Utils.txt("jinbcz"), titleColor: "#FFCE8859",
              label: Utils.txt("jinbye"), valueColor: "#FFDBAB8A" },
            { name: "mineCommunityCard", picture: "ko_mine_socity_bg", title: Utils.txt("wdshequ"), titleColor: "#FF71A0DE",
              label: Utils.txt("dyuersu"), valueColor: "#FF87ADDF" }
        ]
        LocalPNG {
            objectName: modelData.name
            width: cards.cardWidth
            height: width * 76 / 330
            name: modelData.picture
            fit: Image.Stretch
            readonly property bool gold: index === 0
            Column {
                anchors.verticalCenter: parent.verticalCenter
                x: StyleTheme.w(15)
                width: parent.width - 2 * x
                spacing: StyleTheme.w(4)
                Text {
                    text: modelData.title
                    color: modelData.titleColor
                    font.pixelSize: StyleTheme.sp(15)
                    font.weight: 600
                }
                Text {
                    objectName: modelData.name + "Value"
                    width: parent.width
                    elide: Text.ElideRight
                    text: modelData.label + " " + (cards.mineState ? (parent.parent.gold ? cards.mineState.money
                                                                                          : cards.mineState.clubNumber) : 0)
                    color: modelData.valueColor
                    font.pixelSize: StyleTheme.sp(13)
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: parent.gold ? GoSplitRouters.prepJumpRoute("/minegoldcenterpage") : cards.mineState.openCommunity()
            }
        }
    }
}
