import QtQuick
import Vexa

// A short notice: white text in a red rounded box, inset 40 units from the sides.
OverlayView {
    id: toast
    objectName: "noticeToast"
    modal: false
    // Above the dialogs and alerts, even those opened after it: a notice is read while they wait.
    z: 1

    Rectangle {
        id: box
        anchors.centerIn: parent
        width: Math.min(label.implicitWidth + 2 * StyleTheme.w(20), parent.width - 2 * StyleTheme.w(40))
        height: label.implicitHeight + 2 * StyleTheme.w(20)
        radius: StyleTheme.w(5)
        color: StyleTheme.red246Color
        opacity: 0
        Component.onCompleted: opacity = 1
        Behavior on opacity { NumberAnimation { duration: 150 } }

        Text {
            id: label
            objectName: "noticeText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, toast.width - 2 * StyleTheme.w(60))
            text: toast.spec.message || ""
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: StyleTheme.sp(13)
            wrapMode: Text.Wrap
            maximumLineCount: 100
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Timer {
        running: true
        interval: (toast.spec.seconds || 1) * 1000
        onTriggered: toast.dismiss(false)
    }
}
