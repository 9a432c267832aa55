import QtQuick
import QtQuick.Controls.Basic
import Vexa

// Shown when the backend says the login has ended; only confirming closes it.
Popup {
    id: dialog
    signal confirmed()

    anchors.centerIn: parent
    width: 300
    modal: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    background: Rectangle { radius: 10; color: "#FFFFFFFF" }
    Overlay.modal: Rectangle { color: "#61000000" }

    contentItem: Column {
        spacing: 0
        Text {
            width: parent.width
            topPadding: 20
            horizontalAlignment: Text.AlignHCenter
            text: Utils.txt("wxts")
            font.pixelSize: 16
            font.weight: Font.Medium
            color: "#FF333333"
        }
        Text {
            width: parent.width
            padding: 20
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Utils.txt("dlsx")
            font.pixelSize: 13
            color: "#FF999999"
        }
        Rectangle {
            width: parent.width; height: 1
            color: "#FFEEEEEE"
        }
        Text {
            objectName: "confirmButton"
            width: parent.width
            height: 46
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: "确定"
            font.pixelSize: 15
            color: "#FFF64A52"
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
}
