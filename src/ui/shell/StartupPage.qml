import QtQuick
import Vexa

// The launch screen: line selection, the stored launch advert with its countdown, then the shell.
Item {
    id: page

    property alias startupState: state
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
            textFormat: Text.PlainText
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

    // A line is chosen and an advert is held: the advert with its countdown pill.
    Rectangle {
        objectName: "advertView"
        anchors.fill: parent
        visible: state.currentLine !== "" && !state.showShell
        color: "white"
        NetImageTool {
            anchors.centerIn: parent
            height: parent.height
            width: parent.width
            fit: "cover"
            address: state.advert.image || ""
            MouseArea {
                anchors.fill: parent
                onClicked: state.tapAdvert()
            }
        }
        Rectangle {
            objectName: "countdownPill"
            anchors.top: parent.top
            anchors.topMargin: StyleTheme.topHeight + StyleTheme.w(10)
            anchors.right: parent.right
            anchors.rightMargin: StyleTheme.w(15)
            height: StyleTheme.w(35)
            width: pillText.implicitWidth + 2 * StyleTheme.w(15)
            radius: height / 2
            color: "#80000000"
            Text {
                id: pillText
                objectName: "countdownText"
                anchors.centerIn: parent
                text: state.countdown >= 1 ? String(state.countdown) : Utils.txt("tggg")
                color: "white"
                font.pixelSize: StyleTheme.sp(15)
                font.weight: Font.Medium
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: state.skipAdvert()
            }
        }
    }

    // A line is chosen and no advert is held: the shell.
    Loader {
        objectName: "shellLoader"
        anchors.fill: parent
        active: state.showShell
        source: "IndexPage.qml"
    }
}
