import QtQuick
import QtQuick.Controls.Basic
import Vexa

// The markdown body editor: a bordered box with the toolbar above the body field. Every change
// hands the whole text to changeCallback. The formatting cells rewrite the text at the last
// selection the field held; link, picture and video cells report their tap (linkTapped with
// the selected text, imageTapped, videoTapped) for the page's own flows, which come back
// through apply().
Rectangle {
    id: tool
    property var changeCallback
    property string initialText
    property string hintText
    property int minLines: 20
    property int maxLines: 60
    property real fontSize: 14
    readonly property alias textField: field
    readonly property alias toolState: toolState
    signal linkTapped(string selected)
    signal imageTapped()
    signal videoTapped()

    // Applies a toolbar action at the remembered selection (alt and link as MarkDownToolState.onTap).
    function apply(key, alt, link) {
        const edit = toolState.onTap(key, field.text, alt, link === undefined ? "" : link)
        if (!edit.changed)
            return false
        field.text = edit.text
        field.select(edit.cursor, edit.cursor)
        if (edit.focus)
            field.forceActiveFocus()
        return true
    }
    function tap(key) {
        if (key === "link_button")
            tool.linkTapped(toolState.selectedText(field.text))
        else if (key === "image_button")
            tool.imageTapped()
        else if (key === "video_button")
            tool.videoTapped()
        else
            tool.apply(key)
    }
    function keepSelection() {
        if (!field.activeFocus)
            return
        const base = field.cursorPosition === field.selectionStart ? field.selectionEnd : field.selectionStart
        toolState.keepSelection(base, field.cursorPosition)
    }

    readonly property real lineHeight: field.font.pixelSize * 1.4
    implicitHeight: bar.height + separator.height + border.width * 2 + field.topPadding + field.bottomPadding
                    + lineHeight * Math.max(tool.minLines, Math.min(tool.maxLines, field.lineCount))
    color: "white"
    border.width: 1
    border.color: StyleTheme.gray230Color

    MarkDownToolState { id: toolState }

    Row {
        id: bar
        objectName: "markdownToolbar"
        x: tool.border.width
        y: tool.border.width
        width: tool.width - 2 * tool.border.width
        height: width / 18
        Repeater {
            model: toolState.actions
            MarkDownToolCell {
                required property var modelData
                objectName: modelData.key
                width: bar.width / 18
                height: width
                label: modelData.label
                icon: modelData.icon
                onTapped: tool.tap(modelData.key)
            }
        }
    }
    Rectangle {
        id: separator
        anchors { left: bar.left; right: bar.right; top: bar.bottom }
        height: 1
        color: StyleTheme.gray230Color
    }
    Flickable {
        id: flick
        anchors {
            left: bar.left; right: bar.right; top: separator.bottom
            bottom: parent.bottom; bottomMargin: tool.border.width
        }
        clip: true
        contentWidth: width
        contentHeight: field.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        TextArea.flickable: TextArea {
            id: field
            objectName: "markdownField"
            text: tool.initialText
            placeholderText: tool.hintText
            placeholderTextColor: StyleTheme.gray153Color
            color: StyleTheme.black31Color
            font.pixelSize: StyleTheme.sp(tool.fontSize)
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            horizontalAlignment: TextEdit.AlignLeft
            selectByMouse: true
            background: null
            onTextChanged: {
                tool.keepSelection()
                if (typeof tool.changeCallback === "function")
                    tool.changeCallback(field.text)
            }
            onCursorPositionChanged: tool.keepSelection()
            onSelectionStartChanged: tool.keepSelection()
            onSelectionEndChanged: tool.keepSelection()
        }
        ScrollBar.vertical: ScrollBar {}
    }
}
