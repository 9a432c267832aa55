import QtQuick
import Vexa

// A pop-up advert: its picture at the advert's size, the close icon 20 units below.
AlertView {
    id: alert
    objectName: "activityAlert"
    escapeAction: "cancel"
    onBackdropTapped: { alert.act("cancel"); alert.dismiss(false) }

    Column {
        anchors.centerIn: parent
        spacing: StyleTheme.w(20)
        NetImageTool {
            objectName: "activityPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            width: StyleTheme.w(alert.spec.width || 100)
            height: StyleTheme.w(alert.spec.height || 100)
            address: alert.spec.image || ""
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: { alert.act("tap"); alert.dismiss(false) }
            }
        }
        Item {
            objectName: "activityClose"
            anchors.horizontalCenter: parent.horizontalCenter
            width: StyleTheme.w(35); height: width
            LocalPNG { anchors.fill: parent; name: "ko_alert_close" }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: { alert.act("cancel"); alert.dismiss(false) }
            }
        }
    }
}
