import QtQuick
import Vexa

// The modal overlay a video upload runs under: a 70 % black backdrop and the progress toast
// of spec.task; its cancel closes all overlays, as Escape does.
OverlayView {
    id: overlay
    objectName: "xfileProgressOverlay"
    onEscapePressed: toast.cancelUpload()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.7)
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: (wheel) => wheel.accepted = true
    }
    XFileProgressToast {
        id: toast
        anchors.centerIn: parent
        task: overlay.spec.task || null
        cancel: function () { Utils.closeAllOverlays() }
    }
}
