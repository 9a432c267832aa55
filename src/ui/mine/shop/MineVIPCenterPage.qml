import QtQuick
import Vexa

// The VIP centre (route "minevipcenterpage"): the user's membership over the header picture,
// then the membership products and the selected one's privileges, and the pay bar.
BaseWidgetState {
    id: page
    objectName: "vipCenterPage"
    readonly property alias pageState: shop
    readonly property real barHeight: StyleTheme.topHeight + StyleTheme.navHegiht
    // The guest banner runs over the header's top; the header's user row moves below it.
    readonly property real bannerHeight: shop.guestTips !== "" ? StyleTheme.w(34) : 0
    readonly property real headerHeight: barHeight + bannerHeight + StyleTheme.w(90)

    onCreate: {
        setAppTitle(Utils.txt("hyzx"), "transparent", recordLink)
        shop.start()
    }

    ShopState {
        id: shop
        objectName: "shopState"
        kind: 1
        onFinishRequested: page.finishIfTop()
    }
    Component {
        id: recordLink
        ShopRecordLink { route: "/minevrecordpage/1" }
    }

    // The background loader sizes its item to the page; the header keeps its own size in it.
    backGroundView: Component {
        Item {
            Item {
                objectName: "vipHeader"
                width: frame.mainWidth
                height: page.headerHeight
                LocalPNG {
                    anchors.fill: parent
                    name: "ko_vip_top_bg"
                    fit: Image.PreserveAspectCrop
                }
                Row {
                    x: StyleTheme.margin
                    y: page.barHeight + page.bannerHeight + StyleTheme.w(4)
                    width: parent.width - 2 * x
                    spacing: StyleTheme.w(10)
                    UserThumbWidget {
                        id: avatar
                        user: shop.user
                        bsize: 56
                    }
                    Column {
                        anchors.verticalCenter: avatar.verticalCenter
                        width: parent.width - avatar.width - parent.spacing
                        spacing: StyleTheme.w(6)
                        Text {
                            objectName: "vipNickname"
                            width: parent.width
                            text: shop.user.nickname || ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: StyleTheme.brown70Color
                            font.pixelSize: StyleTheme.sp(16)
                            font.bold: true
                        }
                        Text {
                            objectName: "vipStatusLine"
                            width: parent.width
                            text: shop.statusLine
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: StyleTheme.brown102Color
                            font.pixelSize: StyleTheme.sp(12)
                        }
                    }
                }
            }
        }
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
                    height: page.bannerHeight
                    tips: shop.guestTips
                }
                // Lets the header show.
                Item { width: 1; height: page.headerHeight - page.barHeight - page.bannerHeight - StyleTheme.w(12) }
                Rectangle {
                    objectName: "vipCard"
                    width: parent.width
                    height: cardColumn.height + StyleTheme.w(20)
                    radius: StyleTheme.w(12)
                    color: "white"
                    Column {
                        id: cardColumn
                        x: StyleTheme.margin
                        y: StyleTheme.w(14)
                        width: parent.width - 2 * x
                        Item {
                            width: parent.width
                            height: StyleTheme.w(26)
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: Utils.txt("ktxstq")
                                color: StyleTheme.black31Color
                                font.pixelSize: StyleTheme.sp(16)
                                font.bold: true
                            }
                            Text {
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: Utils.txt("zmzxs")
                                color: StyleTheme.gray153Color
                                font.pixelSize: StyleTheme.sp(12)
                            }
                        }
                        ListView {
                            objectName: "vipProducts"
                            visible: count > 0
                            width: parent.width
                            height: visible ? StyleTheme.w(140) : 0
                            orientation: ListView.Horizontal
                            spacing: StyleTheme.w(10)
                            clip: true
                            boundsBehavior: Flickable.StopAtBounds
                            model: shop.products
                            delegate: Item {
                                required property var modelData
                                required property int index
                                width: StyleTheme.w(110)
                                height: ListView.view.height
                                ShopProductCard {
                                    y: StyleTheme.w(10)
                                    width: parent.width
                                    height: StyleTheme.w(124)
                                    product: parent.modelData
                                    price: shop.price(parent.modelData.promo_price_yuan)
                                    listPrice: shop.price(parent.modelData.price_yuan)
                                    selected: parent.index === shop.selectedIndex
                                    onTapped: shop.select(parent.index)
                                }
                            }
                        }
                        LoadStatusNoData {
                            objectName: "shopNoData"
                            visible: shop.products.length === 0
                            width: parent.width
                            height: visible ? implicitHeight + StyleTheme.w(30) : 0
                        }
                        Item { width: 1; height: StyleTheme.w(16) }
                        LocalPNG {
                            visible: shop.rights.length > 0
                            width: parent.width
                            height: visible ? StyleTheme.w(28) : 0
                            name: "ko_vip_equity_bg"
                            fit: Image.PreserveAspectFit
                        }
                        Repeater {
                            model: shop.rights
                            Row {
                                objectName: "vipRight"
                                required property var modelData
                                height: StyleTheme.w(58)
                                spacing: StyleTheme.w(10)
                                NetImageTool {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: StyleTheme.w(36)
                                    height: width
                                    radius: StyleTheme.w(4)
                                    address: Utils.getPICURL(parent.modelData)
                                }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: StyleTheme.w(3)
                                    Text {
                                        text: parent.parent.modelData.name || ""
                                        textFormat: Text.PlainText
                                        color: "black"
                                        font.pixelSize: StyleTheme.sp(14)
                                    }
                                    Text {
                                        text: parent.parent.modelData.desc || ""
                                        textFormat: Text.PlainText
                                        color: StyleTheme.gray153Color
                                        font.pixelSize: StyleTheme.sp(12)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
