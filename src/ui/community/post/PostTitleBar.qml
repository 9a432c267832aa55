import QtQuick
import Vexa

// The post page's title bar: the back icon, the author (avatar in a red ring, name, verified
// mark) that opens the author's page, and the club's subscribe button when the author runs one.
Item {
    id: bar
    property var pageState
    property ClubJoin join
    readonly property var author: pageState && pageState.post.user ? pageState.post.user : null
    signal backTapped()
    // Navigation first closes the page's input; true when the tap may go on.
    property var tapAllowed: function() { return true }
    height: StyleTheme.w(50)

    LocalPNG {
        objectName: "postBack"
        x: StyleTheme.w(13)
        anchors.verticalCenter: parent.verticalCenter
        name: "ko_nav_back"
        width: StyleTheme.w(20); height: width
        MouseArea { anchors.fill: parent; anchors.margins: -StyleTheme.w(8); onClicked: bar.backTapped() }
    }

    Row {
        id: authorGroup
        objectName: "postAuthor"
        visible: bar.author !== null
        x: StyleTheme.w(50)
        anchors.verticalCenter: parent.verticalCenter
        spacing: StyleTheme.w(8)
        Rectangle {
            width: StyleTheme.w(34); height: width
            radius: width / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: StyleTheme.gradRed[0] }
                GradientStop { position: 1; color: StyleTheme.gradRed[StyleTheme.gradRed.length - 1] }
            }
            NetImageTool {
                anchors.centerIn: parent
                width: StyleTheme.w(30); height: width
                radius: width / 2
                address: bar.author ? Utils.getPICURL(bar.author) : ""
            }
        }
        Text {
            objectName: "postAuthorName"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, bar.width - StyleTheme.w(220))
            elide: Text.ElideRight
            text: bar.author ? (bar.author.nickname || "") : ""
            textFormat: Text.PlainText
            color: StyleTheme.black31Color
            font.pixelSize: StyleTheme.sp(15)
            font.weight: Font.DemiBold
        }
        LocalPNG {
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.author !== null && Number(bar.author.auth_status || 0) === 1
            name: "ko_comment_verified"
            width: StyleTheme.w(14); height: width
        }
        TapHandler {
            onTapped: {
                const aff = parseInt(bar.author.aff || 0)
                if (aff !== 0 && bar.tapAllowed())
                    GoSplitRouters.prepJumpRoute("/mineotherusercenter/" + aff)
            }
        }
    }

    Rectangle {
        objectName: "postSubscribe"
        visible: bar.author !== null && bar.pageState.hasClub
        anchors.right: parent.right
        anchors.rightMargin: StyleTheme.w(13)
        anchors.verticalCenter: parent.verticalCenter
        width: StyleTheme.w(60); height: StyleTheme.w(26)
        radius: height / 2
        readonly property bool subscribed: Number(bar.pageState.post.is_fans || 0) === 1
        color: subscribed ? StyleTheme.gray245Color : "#1AF64A52"
        Text {
            objectName: "postSubscribeText"
            anchors.centerIn: parent
            text: Utils.txt(parent.subscribed ? "ydyue" : "dyue")
            color: parent.subscribed ? StyleTheme.gray153Color : StyleTheme.red246Color
            font.pixelSize: StyleTheme.sp(13)
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: if (bar.tapAllowed()) bar.join.subscribe()
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: StyleTheme.gray245Color
    }
}
