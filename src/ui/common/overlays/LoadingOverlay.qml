import QtQuick
import Vexa

// The modal loading overlay: a red spinner above its tip; it stays until all overlays close.
OverlayView {
    id: overlay
    objectName: "loadingOverlay"
    property real backdropOpacity: 0
    property color tipColor: StyleTheme.red246Color

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, overlay.backdropOpacity)
    }
    // Modal: nothing below can be tapped while it shows.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: (wheel) => wheel.accepted = true
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.max(column.implicitWidth + StyleTheme.w(40), StyleTheme.w(100))
        height: column.implicitHeight + StyleTheme.w(36)
        radius: StyleTheme.w(8)
        color: "white"
        border.width: 1
        border.color: StyleTheme.gray235Color

        Column {
            id: column
            anchors.centerIn: parent
            spacing: StyleTheme.w(12)
            Spinner {
                anchors.horizontalCenter: parent.horizontalCenter
                width: StyleTheme.w(20); height: width
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: overlay.spec.tip || overlay.spec.text || ""
                textFormat: Text.PlainText
                color: overlay.tipColor
                font.pixelSize: StyleTheme.sp(12)
            }
        }
    }
}
