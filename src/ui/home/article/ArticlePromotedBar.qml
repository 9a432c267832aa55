import QtQuick
import Vexa

// The promoted link over the bottom bar: a "hot" badge and the link's title.
Rectangle {
    id: bar
    property var record: ({})
    signal tapped()
    height: StyleTheme.w(30)
    color: "#FFFFE6C9"
    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: StyleTheme.w(13)
        spacing: StyleTheme.w(8)
        Rectangle {
            width: StyleTheme.w(36); height: StyleTheme.w(18)
            radius: StyleTheme.w(9)
            color: "transparent"
            border.width: StyleTheme.w(1)
            border.color: StyleTheme.red246Color
            Text {
                anchors.centerIn: parent
                text: Utils.txt("rsou")
                color: StyleTheme.red246Color
                font.pixelSize: StyleTheme.sp(10)
            }
        }
        Text {
            objectName: "promotedTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: bar.width - StyleTheme.w(13 + 36 + 8 + 13)
            text: (bar.record.title || "") + " >>"
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "#FFE78C00"
            font.pixelSize: StyleTheme.sp(12)
            font.weight: Font.Bold
        }
    }
    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: bar.tapped() }
}
