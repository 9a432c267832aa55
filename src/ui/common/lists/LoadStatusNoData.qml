import QtQuick
import Vexa

// The no-data view: the "ko_nodata" picture and a light grey text ("zwsj" by default).
Item {
    id: view
    property string text: Utils.txt("zwsj")
    implicitHeight: column.implicitHeight
    implicitWidth: column.implicitWidth
    Column {
        id: column
        anchors.centerIn: parent
        spacing: StyleTheme.w(10)
        LocalPNG {
            anchors.horizontalCenter: parent.horizontalCenter
            width: StyleTheme.w(285); height: StyleTheme.w(169)
            name: "ko_nodata"
        }
        Text {
            objectName: "noDataText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.text
            textFormat: Text.PlainText
            font.pixelSize: StyleTheme.sp(14)
            color: StyleTheme.gray153Color
        }
    }
}
