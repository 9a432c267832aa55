import QtQuick
import Vexa

// One product: its name, its price, the list price struck through, and the optional badge
// over the top right corner. Gold framed when selected.
Rectangle {
    id: card
    objectName: "shopProductCard"
    property var product: ({})
    property string price: ""
    property string listPrice: ""
    property bool selected: false
    readonly property string badge: product.give_tip || ""
    signal tapped()

    radius: StyleTheme.w(8)
    border.width: StyleTheme.w(2)
    border.color: selected ? "#FFCEAE66" : "#FFEBEBEB"
    color: selected ? "#FFFAF6ED" : "#FFF5F5F5"

    // Narrow cells (the gold grid on phones) shrink the whole content rather than cut it.
    Column {
        readonly property real room: card.height - StyleTheme.w(8) - (badge.visible ? badge.height / 2 : 0)
        anchors.centerIn: parent
        anchors.verticalCenterOffset: badge.visible ? badge.height / 4 : 0
        width: parent.width - StyleTheme.w(8)
        spacing: StyleTheme.w(2)
        scale: Math.min(1, room / Math.max(1, implicitHeight))
        Text {
            objectName: "cardName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.product.pname || ""
            textFormat: Text.PlainText
            color: "black"
            font.pixelSize: StyleTheme.sp(16)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: StyleTheme.sp(9)
        }
        Item {
            width: parent.width
            height: priceRow.height
            Row {
                id: priceRow
                anchors.horizontalCenter: parent.horizontalCenter
                scale: Math.min(1, parent.width / Math.max(1, implicitWidth))
                Text {
                    anchors.baseline: amount.baseline
                    text: "¥"
                    color: StyleTheme.brown70Color
                    font.pixelSize: StyleTheme.sp(18)
                    font.bold: true
                }
                Text {
                    id: amount
                    objectName: "cardPrice"
                    text: card.price
                    textFormat: Text.PlainText
                    color: StyleTheme.brown70Color
                    font.pixelSize: StyleTheme.sp(30)
                    font.bold: true
                }
            }
        }
        Text {
            objectName: "cardListPrice"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Utils.txt("yuanj") + card.listPrice + Utils.txt("rmbd")
            textFormat: Text.PlainText
            color: StyleTheme.gray153Color
            font.pixelSize: StyleTheme.sp(12)
            font.strikeout: true
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: StyleTheme.sp(8)
        }
    }
    ShopGoldBox {
        id: badge
        objectName: "cardBadge"
        visible: card.badge !== ""
        anchors.right: parent.right
        y: -height / 2
        height: StyleTheme.w(16)
        width: Math.min(implicitWidth, card.width)
        radius: height / 2
        text: card.badge
        textSize: 10
        textWeight: Font.Medium
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }
}
