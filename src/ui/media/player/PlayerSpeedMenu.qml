import QtQuick
import Vexa

// The playback speeds, fastest first; the current one in red.
Rectangle {
    id: menu
    required property CommandState controls
    width: entries.width + 20
    height: entries.height + 20
    radius: 10
    color: "#73000000"

    Column {
        id: entries
        anchors.centerIn: parent
        Repeater {
            model: menu.controls.speedKeys
            Column {
                id: entry
                required property string modelData
                required property int index
                Text {
                    objectName: "speedEntry_" + entry.modelData
                    width: 50
                    height: 30
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: StyleTheme.sp(14)
                    color: Number(entry.modelData) === menu.controls.speed ? "#FFE86261" : "white"
                    text: entry.modelData + " X"
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: menu.controls.chooseSpeed(entry.modelData)
                    }
                }
                Item {
                    visible: entry.index < menu.controls.speedKeys.length - 1
                    width: 50
                    height: 11
                    Rectangle {
                        y: 5
                        width: 50
                        height: 1
                        color: "#8AFFFFFF"
                    }
                }
            }
        }
    }
}
