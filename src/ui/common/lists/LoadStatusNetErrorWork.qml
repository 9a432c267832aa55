import QtQuick
import Vexa

// The network-error view: the "ko_no_network" picture and a text ("zzsb" by default); the
// whole area is one tap target.
Item {
    id: view
    property string text: Utils.txt("zzsb")
    signal tapped()
    Column {
        anchors.centerIn: parent
        spacing: StyleTheme.w(5)
        LocalPNG {
            anchors.horizontalCenter: parent.horizontalCenter
            width: StyleTheme.w(291); height: StyleTheme.w(156)
            name: "ko_no_network"
        }
        Text {
            objectName: "netErrorText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.text
            textFormat: Text.PlainText
            font.pixelSize: StyleTheme.sp(14)
            color: StyleTheme.gray153Color
        }
    }
    MouseArea {
        objectName: "netErrorTap"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: view.tapped()
    }
}
