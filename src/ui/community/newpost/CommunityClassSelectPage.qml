import QtQuick
import Vexa

// The topic chooser (route "communityclassselectpage/<selected topic id>"): the categories at
// the left, the selected category's topics at the right, the topic chosen so far marked with
// the check-circle. A tap on a topic tells the new post page ("selectag") and closes the chooser.
BaseWidgetState {
    id: page
    objectName: "classSelectPage"
    property string selectedId: "0"
    readonly property alias pageState: chooser

    onCreate: setAppTitle(Utils.txt("xzhtqz"))

    CommunityClassSelectState {
        id: chooser
        objectName: "classSelectState"
        selectedId: page.selectedId
    }
    Timer {
        id: closeLater
        interval: 100
        onTriggered: page.finishIfTop()
    }

    LoadStatusNetErrorWork {
        objectName: "chooserError"
        anchors.fill: parent
        visible: chooser.error
        onTapped: chooser.retry()
    }
    LoadStatusShowLoading {
        objectName: "chooserLoading"
        anchors.fill: parent
        visible: !chooser.error && chooser.loading
    }
    LoadStatusNoData {
        objectName: "chooserNoData"
        anchors.fill: parent
        visible: !chooser.error && !chooser.loading && chooser.categories.length === 0
    }

    Item {
        objectName: "chooserColumns"
        anchors.fill: parent
        visible: !chooser.error && !chooser.loading && chooser.categories.length > 0

        ListView {
            id: categoryList
            objectName: "categoryList"
            width: StyleTheme.w(105)
            height: parent.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: chooser.categories
            delegate: Rectangle {
                required property var modelData
                required property int index
                readonly property bool selected: index === chooser.selectedIndex
                objectName: "category_" + index
                width: categoryList.width
                height: StyleTheme.w(50)
                color: selected ? StyleTheme.red255Color : "transparent"
                Text {
                    anchors.centerIn: parent
                    width: parent.width - StyleTheme.w(10)
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData.name
                    textFormat: Text.PlainText
                    color: parent.selected ? StyleTheme.red246Color : StyleTheme.gray102Color
                    font.pixelSize: StyleTheme.sp(14)
                    elide: Text.ElideRight
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: chooser.selectCategory(index)
                }
            }
        }
        Rectangle {
            x: categoryList.width
            width: 1
            height: parent.height
            color: StyleTheme.gray238Color
        }
        PagedListView {
            id: topicList
            objectName: "topicList"
            anchors { left: categoryList.right; leftMargin: StyleTheme.w(15); right: parent.right; rightMargin: StyleTheme.w(15) }
            height: parent.height
            pagedModel: chooser.topics
            delegate: Item {
                id: row
                required property int index
                required property string topicId
                required property string name
                required property var post_num
                required property var view_num
                required property string picture
                objectName: "topic_" + topicId
                readonly property bool chosen: topicId === chooser.selectedId
                width: ListView.view ? ListView.view.width : 0
                height: StyleTheme.w(60) + StyleTheme.w(14)
                NetImageTool {
                    y: StyleTheme.w(14)
                    width: StyleTheme.w(60)
                    height: StyleTheme.w(60)
                    radius: StyleTheme.w(3)
                    address: row.picture
                }
                Column {
                    x: StyleTheme.w(60) + StyleTheme.w(12)
                    y: StyleTheme.w(14)
                    width: parent.width - x - StyleTheme.w(30)
                    height: StyleTheme.w(60)
                    spacing: StyleTheme.w(8)
                    topPadding: StyleTheme.w(8)
                    Text {
                        width: parent.width
                        text: row.name
                        textFormat: Text.PlainText
                        color: StyleTheme.black31Color
                        font.pixelSize: StyleTheme.sp(14)
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Row {
                        spacing: StyleTheme.w(16)
                        Text {
                            text: row.post_num + Utils.txt("tiez")
                            textFormat: Text.PlainText
                            color: StyleTheme.gray153Color
                            font.pixelSize: StyleTheme.sp(11)
                        }
                        Text {
                            text: Utils.renderFixedNumber(Number(row.view_num)) + Utils.txt("ll")
                            color: StyleTheme.gray153Color
                            font.pixelSize: StyleTheme.sp(11)
                        }
                    }
                }
                LocalPNG {
                    objectName: "topicChosen"
                    visible: row.chosen
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter; verticalCenterOffset: StyleTheme.w(7) }
                    width: StyleTheme.w(20)
                    height: width
                    name: "ko_check_circle_h"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        chooser.choose(row.index)
                        closeLater.start()
                    }
                }
            }
        }
    }
}
