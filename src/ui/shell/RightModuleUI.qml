import QtQuick
import QtQuick.Controls.Basic
import Vexa

// The desktop side column: the compose block and the contact groups.
Rectangle {
    id: column
    objectName: "rightModule"
    property alias communityTab: moduleState.communityTab
    property alias moduleState: moduleState
    color: "white"

    RightModuleState {
        id: moduleState
        Component.onCompleted: start()
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: StyleTheme.margin
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: parent.width
            // Redrawn on "rightBanner".
            property int redraws: moduleState.redraws

            Item { width: 1; height: StyleTheme.w(15) - StyleTheme.margin }

            // The compose block: one tap target.
            Item {
                objectName: "composeBlock"
                width: parent.width
                height: compose.implicitHeight
            Column {
                id: compose
                width: parent.width
                spacing: StyleTheme.w(10)
                StyledText {
                    textStyle: "font_black_31_15_medium"
                    text: Utils.txt(moduleState.communityTab ? "wyft" : "tgzq")
                }
                Rectangle {
                    width: parent.width
                    height: StyleTheme.w(115)
                    radius: StyleTheme.w(3)
                    border.width: 1
                    border.color: StyleTheme.gray230Color
                    color: StyleTheme.gray246Color
                }
                Item {
                    width: parent.width
                    height: StyleTheme.w(28)
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: StyleTheme.w(16)
                        Row {
                            spacing: StyleTheme.w(4)
                            LocalPNG { width: StyleTheme.w(18); height: width; name: "ko_mine_imgpicker"; anchors.verticalCenter: parent.verticalCenter }
                            StyledText { textStyle: "font_gray_102_13"; text: Utils.txt("tp"); anchors.verticalCenter: parent.verticalCenter }
                        }
                        Row {
                            spacing: StyleTheme.w(4)
                            LocalPNG { width: StyleTheme.w(18); height: width; name: "ko_mine_videopicker"; anchors.verticalCenter: parent.verticalCenter }
                            StyledText { textStyle: "font_gray_102_13"; text: Utils.txt("sping"); anchors.verticalCenter: parent.verticalCenter }
                        }
                    }
                    Rectangle {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: publish.implicitWidth + StyleTheme.w(24)
                        height: StyleTheme.w(26)
                        radius: height / 2
                        color: StyleTheme.red246Color
                        StyledText { id: publish; anchors.centerIn: parent; textStyle: "font_white_255_12"; text: Utils.txt("fb") }
                    }
                }
            }
                MouseArea {
                    objectName: "composeTap"
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: moduleState.compose()
                }
            }

            Item { width: 1; height: StyleTheme.w(20) }

            LoadStatusNoData {
                objectName: "contactNoData"
                width: parent.width
                height: StyleTheme.w(220)
                visible: !moduleState.loading && moduleState.groups.length === 0
            }
            Repeater {
                model: moduleState.loading ? [] : moduleState.groups
                Column {
                    width: content.width
                    spacing: StyleTheme.w(6)
                    StyledText { textStyle: "font_black_31_12_medium"; text: modelData.name || "" }
                    StyledText { textStyle: "font_gray_153_10"; text: modelData.decs || ""; width: parent.width }
                    Rectangle {
                        objectName: "contactCard"
                        width: parent.width
                        height: entries.height + StyleTheme.w(20)
                        radius: StyleTheme.w(6)
                        color: "white"
                        border.width: 1
                        border.color: StyleTheme.gray241Color
                        Column {
                            id: entries
                            x: StyleTheme.w(10); y: StyleTheme.w(10)
                            width: parent.width - 2 * StyleTheme.w(10)
                            spacing: StyleTheme.w(10)
                            Repeater {
                                model: modelData.list || []
                                ContactEntry { width: entries.width; entry: modelData }
                            }
                        }
                    }
                    Item { width: 1; height: StyleTheme.w(14) }
                }
            }
        }
    }
}
