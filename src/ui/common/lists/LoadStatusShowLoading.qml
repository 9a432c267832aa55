import QtQuick
import Vexa

// The loading view: a red spinner above a light grey text ("zzjzsh" by default).
Item {
    id: view
    property bool show: true
    property string text: Utils.txt("zzjzsh")
    Column {
        anchors.centerIn: parent
        visible: view.show
        spacing: StyleTheme.w(15)
        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            width: StyleTheme.w(30); height: width
            running: view.show && view.visible
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.text
            textFormat: Text.PlainText
            font.pixelSize: StyleTheme.sp(12)
            color: StyleTheme.gray153Color
        }
    }
}
