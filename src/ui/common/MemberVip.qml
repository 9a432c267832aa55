import QtQuick
import Vexa

// The VIP badge (Utils.memberVip): the badge picture at 38 × 13 units; nothing for an empty
// address.
Item {
    id: badge
    property string address: ""
    property real margin: 0
    visible: address !== ""
    width: visible ? StyleTheme.w(38) + 2 * margin : 0
    height: visible ? StyleTheme.w(13) + 2 * margin : 0
    NetImageTool {
        x: badge.margin
        y: badge.margin
        width: StyleTheme.w(38)
        height: StyleTheme.w(13)
        address: badge.address
    }
}
