import QtQuick
import Vexa

// The article above its comments: title, author line, tags, categories, the body and the
// comments heading. Another detail page puts its own section in the body's place
// (bodySection), and may add a second title line.
Item {
    id: header
    property var pageState
    property var tapAllowed: function() { return Utils.unFocusNode() }
    // The comments list is empty: the no-data view stands under the heading.
    property bool noComments: false
    readonly property var cur: pageState ? pageState.cur : ({})
    property Component bodySection: null
    property string subtitle: ""
    // Below the titles, and between the categories and the body.
    property real titleGap: StyleTheme.w(15)
    property real bodyGap: StyleTheme.w(10)
    implicitHeight: column.height

    function openLabel(record) {
        if (tapAllowed())
            GoSplitRouters.prepJumpRoute("/homelabelpage/" + record.mid + "/" + encodeURIComponent(record.name))
    }
    function createdText() {
        const created = String(header.cur.created || "0")
        const moment = /^\d+$/.test(created) ? new Date(Number(created) * 1000) : new Date(created.replace(" ", "T"))
        return isNaN(moment.getTime()) ? "" : Qt.formatDate(moment, "yyyy年MM月dd日")
    }

    Component {
        id: htmlBody
        HtmlBody {
            objectName: "articleBody"
            html: header.cur.content || ""
            tapAllowed: header.tapAllowed
        }
    }

    Column {
        id: column
        x: StyleTheme.w(13)
        width: parent.width - 2 * x

        Item { width: 1; height: StyleTheme.w(10) }
        Text {
            objectName: "articleTitle"
            width: parent.width
            text: Utils.convertEmojiAndHtml(header.cur.title || "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: StyleTheme.black31Color
            font.pixelSize: StyleTheme.sp(20)
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "articleSubtitle"
            width: parent.width
            visible: header.subtitle !== ""
            text: Utils.convertEmojiAndHtml(header.subtitle)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: StyleTheme.black31Color
            font.pixelSize: StyleTheme.sp(20)
            font.weight: Font.DemiBold
        }
        Item { width: 1; height: header.titleGap }
        Item {
            width: parent.width
            height: authorLine.height
            Text {
                id: authorLine
                objectName: "articleAuthor"
                width: parent.width - views.width - StyleTheme.w(10)
                text: ((header.cur.author || {}).screenName || "") + "・" + header.createdText()
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: StyleTheme.gray153Color
                font.pixelSize: StyleTheme.sp(12)
            }
            Text {
                id: views
                objectName: "articleViews"
                anchors.right: parent.right
                text: Utils.renderFixedNumber(Number(header.cur.view || 0)) + Utils.txt("ll")
                color: StyleTheme.gray153Color
                font.pixelSize: StyleTheme.sp(12)
            }
        }
        Item { width: 1; height: StyleTheme.w(15); visible: tagFlow.visible }
        Flow {
            id: tagFlow
            objectName: "articleTags"
            width: parent.width
            visible: header.pageState && header.pageState.tags.length > 0
            spacing: StyleTheme.w(13)
            Repeater {
                model: header.pageState ? header.pageState.tags : []
                Text {
                    required property var modelData
                    text: "#" + String(modelData.name || "").trim()
                    textFormat: Text.PlainText
                    color: StyleTheme.black31Color
                    font.pixelSize: StyleTheme.sp(14)
                    font.weight: Font.Medium
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: header.openLabel(parent.modelData)
                    }
                }
            }
        }
        Item { width: 1; height: StyleTheme.w(15); visible: categoryFlow.visible }
        Flow {
            id: categoryFlow
            objectName: "articleCategories"
            width: parent.width
            visible: header.pageState && header.pageState.categories.length > 0
            spacing: StyleTheme.w(13)
            Repeater {
                model: header.pageState ? header.pageState.categories : []
                Rectangle {
                    id: chip
                    required property var modelData
                    height: StyleTheme.w(18)
                    width: name.implicitWidth + StyleTheme.w(16)
                    radius: StyleTheme.w(3)
                    color: "#FFFCF3FF"
                    Text {
                        id: name
                        anchors.centerIn: parent
                        text: "#" + String(chip.modelData.name || "").trim()
                        textFormat: Text.PlainText
                        color: "#FF652727"
                        font.pixelSize: StyleTheme.sp(10)
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: header.openLabel(chip.modelData)
                    }
                }
            }
        }
        Item { width: 1; height: header.bodyGap }
        Loader {
            width: parent.width
            sourceComponent: header.bodySection || htmlBody
        }
        Item { width: 1; height: StyleTheme.w(20) }
        Rectangle { width: parent.width; height: StyleTheme.w(0.5); color: StyleTheme.gray230Color }
        Item { width: 1; height: StyleTheme.w(15) }
        Text {
            objectName: "commentsHeading"
            textFormat: Text.StyledText
            text: Utils.txt("plly") + " <font color=\"#999999\">(" + (header.pageState ? header.pageState.commentsNum : 0) + ")</font>"
            color: StyleTheme.black31Color
            font.pixelSize: StyleTheme.sp(16)
            font.weight: Font.Medium
        }
        Item { width: 1; height: StyleTheme.w(15) }
        LoadStatusNoData {
            objectName: "commentsNoData"
            visible: header.noComments
            width: parent.width
            height: visible ? StyleTheme.w(200) : 0
        }
    }
}
