import QtQuick
import Vexa

// Topic chips in one flowing row; each opens its route record.
Item {
    id: block_
    property var block
    property var body
    implicitHeight: flow.height + StyleTheme.w(8)

    Flow {
        id: flow
        width: parent.width
        spacing: StyleTheme.w(8)
        Repeater {
            model: block_.block ? block_.block.chips : []
            Rectangle {
                id: chip
                objectName: "htmlChip"
                required property var modelData
                height: StyleTheme.w(30)
                width: label.implicitWidth + StyleTheme.w(16)
                radius: StyleTheme.w(3)
                color: StyleTheme.gray244Color
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: chip.modelData.text
                    textFormat: Text.PlainText
                    color: StyleTheme.blue25Color
                    font.pixelSize: StyleTheme.sp(14)
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: block_.body.openRouter(chip.modelData.router)
                }
            }
        }
    }
}
