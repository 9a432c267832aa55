import QtQuick
import Vexa

// The head block of a post list: the banner carousel, the row of topic chips and the notice
// that invites the user to read the community rules, each only when it has something to show.
Column {
    id: head
    property PostListState listState
    property bool autoplay: true
    property bool showsTopics: true
    property bool showsRule: true
    readonly property var banners: listState ? listState.banners : []
    readonly property var topics: showsTopics && listState ? listState.topics : []

    BannerScaleSwiper {
        objectName: "feedBanners"
        visible: head.banners.length > 0
        width: head.width
        ratio: 3 / 7
        banners: head.banners
        autoplay: head.autoplay
    }
    Item { width: 1; height: head.banners.length > 0 ? StyleTheme.w(10) : 0 }
    ListView {
        id: topicRow
        objectName: "feedTopics"
        visible: head.topics.length > 0
        width: head.width
        height: visible ? StyleTheme.w(50) : 0
        orientation: ListView.Horizontal
        spacing: StyleTheme.w(20)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: head.topics
        delegate: Item {
            objectName: "feedTopicChip"
            required property var modelData
            width: chip.width
            height: topicRow.height
            Row {
                id: chip
                anchors.verticalCenter: parent.verticalCenter
                spacing: StyleTheme.w(8)
                NetImageTool {
                    width: StyleTheme.w(45)
                    height: width
                    radius: StyleTheme.w(5)
                    address: Utils.getPICURL(modelData)
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: StyleTheme.w(4)
                    StyledText {
                        objectName: "feedTopicName"
                        textStyle: "font_black_31_14_medium"
                        text: "#" + (modelData.name || "")
                    }
                    StyledText {
                        objectName: "feedTopicCount"
                        textStyle: "font_gray_153_12"
                        text: Utils.renderFixedNumber(Number(modelData.post_num || 0)) + Utils.txt("gdt")
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: GoSplitRouters.prepJumpRoute("/communitytopicdetailpage/" + (modelData.id || 0))
            }
        }
    }
    Item { width: 1; height: topicRow.visible ? StyleTheme.w(10) : 0 }
    Rectangle {
        objectName: "feedRuleBar"
        visible: head.showsRule && head.listState && head.listState.ruleUnread
        width: head.width
        height: visible ? StyleTheme.w(30) : 0
        radius: StyleTheme.w(3)
        color: "#FFF4E5"
        Row {
            x: StyleTheme.w(10)
            anchors.verticalCenter: parent.verticalCenter
            spacing: StyleTheme.w(6)
            LocalPNG {
                anchors.verticalCenter: parent.verticalCenter
                width: StyleTheme.w(16); height: width
                name: "ko_rule_bell"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Utils.txt("rule")
                color: "#FF8A00"
                font.pixelSize: StyleTheme.sp(13)
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: GoSplitRouters.prepJumpRoute("/communityrulepage")
        }
    }
}
