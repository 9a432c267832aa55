import QtQuick
import Vexa

// A video upload's progress: the spinner, the percentage and a cancel that stops the transfer
// (through the task's token) before it calls cancel.
Item {
    id: toast
    objectName: "xfileProgressToast"
    property XFileUploadState task
    property var cancel
    implicitWidth: StyleTheme.w(110)
    implicitHeight: box.height + StyleTheme.w(20) + cancelButton.height

    function cancelUpload() {
        if (toast.task)
            toast.task.cancel()
        if (typeof toast.cancel === "function")
            toast.cancel()
    }

    Rectangle {
        id: box
        anchors.horizontalCenter: parent.horizontalCenter
        width: StyleTheme.w(110); height: width
        radius: StyleTheme.w(8)
        color: "white"
        Column {
            anchors.centerIn: parent
            width: parent.width - StyleTheme.w(30)
            spacing: StyleTheme.w(12)
            Spinner {
                anchors.horizontalCenter: parent.horizontalCenter
                width: StyleTheme.w(30); height: width
                strokeWidth: StyleTheme.w(2)
            }
            Text {
                objectName: "xfileProgressText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: toast.task ? toast.task.progressText : Utils.txt("scz")
                color: StyleTheme.red246Color
                font.pixelSize: StyleTheme.sp(12)
            }
        }
    }
    Rectangle {
        id: cancelButton
        objectName: "xfileCancel"
        anchors.horizontalCenter: parent.horizontalCenter
        y: box.height + StyleTheme.w(20)
        height: StyleTheme.w(30)
        width: cancelLabel.implicitWidth + StyleTheme.w(30)
        radius: StyleTheme.w(4)
        color: StyleTheme.gray238Color
        StyledText {
            id: cancelLabel
            anchors.centerIn: parent
            textStyle: "font_black_31_14"
            text: Utils.txt("qxsc")
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: toast.cancelUpload()
        }
    }
}
