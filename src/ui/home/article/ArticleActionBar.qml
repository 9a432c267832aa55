import QtQuick
import Vexa

// The bar under an article while its comment box is closed: the comment-box look-alike and the
// comments, like, favourite and share actions.
Item {
    id: bar
    property var pageState
    signal openBox()
    signal commentsTapped()
    signal likeTapped()
    signal collectTapped()
    signal shareTapped()
    implicitHeight: StyleTheme.w(56)

    component ActionIcon: Item {
        id: action
        property string icon
        property int count: 0
        signal tapped()
        width: StyleTheme.w(38); height: StyleTheme.w(28)
        LocalPNG {
            anchors.centerIn: parent
            width: StyleTheme.w(23); height: width
            name: action.icon
        }
        CountBadge {
            count: action.count
            x: parent.width / 2 + StyleTheme.w(4)
            y: -StyleTheme.w(4)
        }
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: action.tapped() }
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: StyleTheme.w(13)
        width: parent.width - 2 * x
        spacing: StyleTheme.w(5)
        Rectangle {
            objectName: "commentLookAlike"
            width: parent.width - 4 * StyleTheme.w(38) - 3 * StyleTheme.w(5) - StyleTheme.w(15)
            height: StyleTheme.w(36)
            radius: StyleTheme.w(18)
            color: StyleTheme.gray242Color
            Text {
                anchors.verticalCenter: parent.verticalCenter
                x: StyleTheme.w(15)
                text: Utils.txt("wyddxf")
                color: StyleTheme.gray153Color
                font.pixelSize: StyleTheme.sp(14)
            }
            MouseArea { anchors.fill: parent; cursorShape: Qt.IBeamCursor; onClicked: bar.openBox() }
        }
        Item { width: StyleTheme.w(10); height: 1 }
        ActionIcon {
            objectName: "commentsAction"
            anchors.verticalCenter: parent.verticalCenter
            icon: "ko_comments_n"
            count: bar.pageState ? bar.pageState.commentsNum : 0
            onTapped: bar.commentsTapped()
        }
        ActionIcon {
            objectName: "likeAction"
            anchors.verticalCenter: parent.verticalCenter
            icon: bar.pageState && bar.pageState.isLike ? "ko_like_info_h" : "ko_like_info_n"
            count: bar.pageState ? bar.pageState.likeNum : 0
            onTapped: bar.likeTapped()
        }
        ActionIcon {
            objectName: "collectAction"
            anchors.verticalCenter: parent.verticalCenter
            icon: bar.pageState && bar.pageState.isFavorite ? "ko_collect_h" : "ko_collect_n"
            onTapped: bar.collectTapped()
        }
        ActionIcon {
            objectName: "shareAction"
            anchors.verticalCenter: parent.verticalCenter
            icon: "ko_share_n"
            onTapped: bar.shareTapped()
        }
    }
}
