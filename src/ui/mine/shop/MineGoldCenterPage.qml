import QtQuick
import Vexa

// The gold centre (route "minegoldcenterpage"): the coin balance, which follows the stored
// user, the coin products in a grid of five, and the pay bar.
BaseWidgetState {
    id: page
    objectName: "goldCenterPage"
    readonly property alias pageState: shop

    onCreate: {
        setAppTitle(Utils.txt("jinbcz"), undefined, recordLink)
        shop.start()
    }

    ShopState {
        id: shop
        objectName: "shopState"
        kind: 2
        onFinishRequested: page.finishIfTop()
    }
    Component {
        id: recordLink
        ShopRecordLink { route: "/minevrecordpage/2" }
    }

    ShopFrame {
        id: frame
        anchors.fill: parent
        shopState: shop
        content: Component {
            Column {
                width: frame.mainWidth
                ShopGuestBanner {
                    width: parent.width
                    tips: shop.guestTips
                }
                Column {
                    x: StyleTheme.margin
                    width: parent.width - 2 * x
                    spacing: StyleTheme.w(14)
                    topPadding: StyleTheme.w(14)
                    ShopGoldBox {
                        objectName: "goldBalanceCard"
                        width: parent.width
                        height: StyleTheme.w(96)
                        radius: StyleTheme.w(10)
                        Column {
                            x: StyleTheme.w(18)
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: StyleTheme.w(4)
                            Text {
                                text: Utils.txt("jinbye")
                                color: StyleTheme.brown70Color
                                font.pixelSize: StyleTheme.sp(14)
                            }
                            Text {
                                objectName: "goldBalance"
                                text: String(shop.money)
                                color: "#FF645D37"
                                font.pixelSize: StyleTheme.sp(30)
                                font.weight: Font.Medium
                            }
                        }
                        Rectangle {
                            objectName: "goldSpending"
                            anchors.right: parent.right
                            anchors.rightMargin: StyleTheme.w(16)
                            anchors.verticalCenter: parent.verticalCenter
                            width: spendingText.implicitWidth + StyleTheme.w(20)
                            height: StyleTheme.w(26)
                            radius: height / 2
                            color: "#80FFFFFF"
                            Text {
                                id: spendingText
                                anchors.centerIn: parent
                                text: Utils.txt("xfmx")
                                color: StyleTheme.brown70Color
                                font.pixelSize: StyleTheme.sp(12)
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: GoSplitRouters.prepJumpRoute("/mineconsumptionpage")
                            }
                        }
                    }
                    Text {
                        text: Utils.txt("qxzczje")
                        color: StyleTheme.black31Color
                        font.pixelSize: StyleTheme.sp(16)
                        font.bold: true
                    }
                    Grid {
                        id: grid
                        objectName: "goldProducts"
                        visible: shop.products.length > 0
                        columns: 5
                        spacing: StyleTheme.w(8)
                        topPadding: StyleTheme.w(8)
                        readonly property real cellWidth: (parent.width - 4 * spacing) / 5
                        Repeater {
                            model: shop.products
                            ShopProductCard {
                                required property var modelData
                                required property int index
                                width: grid.cellWidth
                                height: grid.cellWidth * 57 / 47
                                product: modelData
                                price: shop.price(modelData.promo_price_yuan)
                                listPrice: shop.price(modelData.price_yuan)
                                selected: index === shop.selectedIndex
                                onTapped: shop.select(index)
                            }
                        }
                    }
                    LoadStatusNoData {
                        objectName: "shopNoData"
                        visible: shop.products.length === 0
                        width: parent.width
                        height: visible ? implicitHeight + StyleTheme.w(30) : 0
                    }
                }
            }
        }
    }
}
