import QtQuick
import Vexa

// The announcement: header picture, the message's lines, and "quren"; the backdrop closes it too.
AlertView {
    id: alert
    objectName: "announceAlert"
    escapeAction: "close"
    onBackdropTapped: { alert.act("close"); alert.dismiss(false) }

    Item {
        anchors.centerIn: parent
        width: alert.alertWidth
        height: StyleTheme.w(430)
        LocalPNG {
            id: header
            width: parent.width
            height: StyleTheme.w(112)
            name: "ko_system_notice"
            fit: Image.Stretch
        }
        Rectangle {
            y: header.height - StyleTheme.w(2)
            width: parent.width
            height: parent.height - y
            color: "white"
            radius: StyleTheme.w(15)
            Rectangle { width: parent.width; height: parent.radius; color: "white" }
            MouseArea { anchors.fill: parent } // the panel itself is not the backdrop
            Column {
                anchors.fill: parent
                Item { width: 1; height: StyleTheme.w(20) }
                Flickable {
                    width: parent.width
                    height: parent.height - y - confirm.height - StyleTheme.w(15) - StyleTheme.w(20)
                    contentHeight: lines.height
                    clip: true
                    Column {
                        id: lines
                        x: StyleTheme.w(20)
                        width: parent.width - 2 * StyleTheme.w(20)
                        Repeater {
                            model: alert.spec.lines || []
                            ContentSpan {
                                width: lines.width
                                text: modelData
                            }
                        }
                    }
                }
                Item { width: 1; height: StyleTheme.w(15) }
                DialogButton {
                    id: confirm
                    objectName: "announceConfirm"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: StyleTheme.w(110); height: StyleTheme.w(36)
                    text: Utils.txt("quren")
                    onClicked: { alert.act("confirm"); alert.dismiss(false) }
                }
            }
        }
    }
}
