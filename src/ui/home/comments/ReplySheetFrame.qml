import QtQuick
import Vexa

// The frame of every replies sheet: the head line with its close icon, the head comment and its
// replies page by page, and a comment box that answers the head comment unless a row chose
// another. A sheet of one kind of comment gives its state and the rows it draws.
Item {
    id: sheet
    property ReplySheetState sheetState
    // The head comment's row and a reply's row (a delegate of sheetState.replies).
    property Component headRow
    property Component replyRow
    // The box's opener, handed over by the input bar.
    property var boxOpener: function(open) { return false }
    property var pendingSend: null
    readonly property real rowWidth: width - 2 * StyleTheme.w(13)
    signal closeRequested()

    function askReply(hint, id) {
        sheet.sheetState.box.requestReply(hint, String(id))
        sheet.boxOpener(true)
    }

    Connections {
        target: sheet.sheetState
        function onSendFinished(ok) {
            const done = sheet.pendingSend
            sheet.pendingSend = null
            if (done)
                done(ok)
        }
    }

    Item {
        id: headLine
        width: parent.width
        height: StyleTheme.w(50)
        Text {
            anchors.centerIn: parent
            text: Utils.txt("gdhf")
            color: StyleTheme.black31Color
            font.pixelSize: StyleTheme.sp(16)
            font.weight: Font.Medium
        }
        LocalPNG {
            objectName: "sheetClose"
            x: StyleTheme.w(16)
            anchors.verticalCenter: parent.verticalCenter
            name: "ko_close_gray_n"
            width: StyleTheme.w(11); height: width
            MouseArea {
                anchors.fill: parent
                anchors.margins: -StyleTheme.w(12)
                onClicked: sheet.closeRequested()
            }
        }
    }

    InputContainer {
        id: input
        objectName: "sheetInput"
        anchors { left: parent.left; right: parent.right; top: headLine.bottom; bottom: parent.bottom }
        hint: sheet.sheetState ? sheet.sheetState.box.hint : ""
        submit: function(text, done) {
            sheet.pendingSend = done
            sheet.sheetState.submit(text)
        }
        onEventComplete: opener => sheet.boxOpener = opener
        onOutEventComplete: sheet.sheetState.box.clear()

        PagedListView {
            objectName: "replyList"
            anchors.fill: parent
            pagedModel: sheet.sheetState ? sheet.sheetState.replies : null
            canRefresh: false
            listHeader: sheet.headRow
            delegate: sheet.replyRow
        }
    }
}
