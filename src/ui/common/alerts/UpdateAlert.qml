import QtQuick
import Vexa

// The update alert: header picture, title, release notes, "zbgx" (optional updates only) and
// "ljgx", and the site link. On the desktop even a compulsory update closes on "ljgx", since the
// installer opens in the browser.
AlertView {
    id: alert
    objectName: "updateAlert"
    readonly property bool compulsory: spec.compulsory === true
    escapeAction: compulsory ? "" : "later"

    Item {
        anchors.centerIn: parent
        width: alert.alertWidth
        height: StyleTheme.w(440)
        LocalPNG {
            id: header
            width: parent.width
            height: StyleTheme.w(144)
            name: "ko_update_up_bg"
            fit: Image.Stretch
        }
        Rectangle {
            y: header.height - StyleTheme.w(2)
            width: parent.width
            height: parent.height - y
            color: "white"
            radius: StyleTheme.w(15)
            Rectangle { width: parent.width; height: parent.radius; color: "white" } // square top corners
            Column {
                anchors.fill: parent
                Item { width: 1; height: StyleTheme.w(8) }
                StyledText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    textStyle: "font_black_31_18"
                    text: Utils.txt("fxxbb")
                }
                Item { width: 1; height: StyleTheme.w(20) }
                Flickable {
                    objectName: "updateTips"
                    width: parent.width
                    height: parent.height - y - buttons.height - site.height
                    contentHeight: tips.height
                    clip: true
                    Column {
                        id: tips
                        x: StyleTheme.w(20)
                        width: parent.width - 2 * StyleTheme.w(20)
                        Repeater {
                            model: alert.spec.tips || []
                            ContentSpan {
                                width: tips.width
                                text: modelData
                            }
                        }
                    }
                }
                Item {
                    id: buttons
                    width: parent.width
                    height: StyleTheme.w(36) + 2 * StyleTheme.w(15)
                    DialogButton {
                        objectName: "updateLater"
                        visible: !alert.compulsory
                        x: StyleTheme.w(15)
                        anchors.verticalCenter: parent.verticalCenter
                        width: StyleTheme.w(110); height: StyleTheme.w(36)
                        fill: StyleTheme.gray238Color
                        textColor: StyleTheme.gray102Color
                        text: Utils.txt("zbgx")
                        onClicked: { alert.act("later"); alert.dismiss(false) }
                    }
                    DialogButton {
                        objectName: "updateNow"
                        anchors.verticalCenter: parent.verticalCenter
                        x: alert.compulsory ? (parent.width - width) / 2 : parent.width - width - StyleTheme.w(15)
                        width: StyleTheme.w(110); height: StyleTheme.w(36)
                        text: Utils.txt("ljgx")
                        onClicked: { alert.act("update"); alert.dismiss(false) }
                    }
                }
                Text {
                    id: site
                    objectName: "updateSite"
                    anchors.horizontalCenter: parent.horizontalCenter
                    topPadding: StyleTheme.w(15)
                    bottomPadding: StyleTheme.w(15)
                    text: Utils.txt("gwgx")
                    font.pixelSize: StyleTheme.sp(15)
                    font.underline: true
                    color: "#FF4A90E2"
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: alert.act("site")
                    }
                }
            }
        }
    }
}
