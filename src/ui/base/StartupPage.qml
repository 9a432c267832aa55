import QtQuick
import Vexa

// The launch screen: line selection, then the shell.
Item {
    id: page

    StartupState {
        id: state
        Component.onCompleted: checkLine()
    }

    // Line selection under way.
    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 60, 420)
        spacing: 20
        visible: state.checking && state.currentLine === ""

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Utils.txt("jcxlsd")
            font.pixelSize: 14
            color: "#FFB3B3B3"
        }
        Text {
            objectName: "officialSite"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: state.officialSite !== ""
            text: Utils.txt("gwdzdz") + "：" + state.officialSite
            font.pixelSize: 14
            color: "#FFF64A52"
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 3
            elide: Text.ElideRight
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: Utils.openURL(state.officialSite)
            }
        }
    }

    // Every line failed: tap to try again.
    Item {
        objectName: "lineFailure"
        anchors.fill: parent
        visible: !state.checking && state.currentLine === ""

        Column {
            anchors.centerIn: parent
            spacing: 16
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96; height: 96; radius: 48
                color: "#FFFDECEC"
                Text {
                    anchors.centerIn: parent
                    text: "!"
                    font.pixelSize: 48
                    font.weight: Font.Light
                    color: "#FFF64A52"
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Utils.txt("wfljqsz")
                font.pixelSize: 14
                color: "#FF999999"
            }
        }
        MouseArea {
            objectName: "retryArea"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: state.checkLine()
        }
    }

    // A line is chosen: the shell.
    Loader {
        objectName: "shellLoader"
        anchors.fill: parent
        active: state.currentLine !== ""
        source: "IndexPage.qml"
    }
}
