import QtQuick
import Vexa

// The picture and the controls over it: the loading view until the first frame, then the
// frame with the buffering spinner, the end and failure signs or the controls on top.
Item {
    id: controller
    property MpvPlayer player
    property MpvVideoOutput videoOutput: null
    property string cover: ""
    readonly property alias controls: commandState
    // Where the video output is placed: the frame's rectangle fitted into the view.
    readonly property alias frameSlot: frameSlot
    readonly property bool frameShown: videoOutput !== null && videoOutput.hasFrame
        && videoOutput.frameSize.width > 1 && videoOutput.frameSize.height > 1
    readonly property bool statusShown: frameShown
        || (videoOutput !== null && (commandState.completed || commandState.failed))

    onFrameShownChanged: if (frameShown) commandState.frameDrawn()
    // A closing view stops listening before the player goes away.
    Component.onDestruction: commandState.detach()

    CommandState {
        id: commandState
        player: controller.player
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    Item {
        id: frameSlot
        objectName: "frameSlot"
        readonly property size frame: controller.frameShown ? controller.videoOutput.frameSize : Qt.size(0, 0)
        readonly property real fit: controller.frameShown
            ? Math.min(controller.width / frame.width, controller.height / frame.height) : 1
        // Until the frame's size is known the output spans the view, so that it is drawn
        // (and its first frame decoded) underneath the loading view.
        width: controller.frameShown ? frame.width * fit : controller.width
        height: controller.frameShown ? frame.height * fit : controller.height
        anchors.centerIn: parent
    }

    PlayerCoverLayer {
        objectName: "loadingView"
        anchors.fill: parent
        visible: !controller.statusShown
        cover: controller.cover
        PlayerSpinner { anchors.centerIn: parent }
    }

    Item {
        id: statusLayer
        anchors.fill: parent
        visible: controller.statusShown

        PlayerSpinner {
            objectName: "bufferingSpinner"
            anchors.centerIn: parent
            visible: commandState.buffering
        }
        PlayerCoverLayer {
            objectName: "completedLayer"
            anchors.fill: parent
            visible: !commandState.buffering && commandState.completed
            cover: controller.cover
            PlayerIcon {
                anchors.centerIn: parent
                name: "replay"
                MouseArea {
                    objectName: "replayButton"
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: commandState.replay()
                }
            }
        }
        PlayerCoverLayer {
            objectName: "failedLayer"
            anchors.fill: parent
            visible: !commandState.buffering && !commandState.completed && commandState.failed
            cover: controller.cover
            Column {
                anchors.centerIn: parent
                PlayerIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "error"
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    color: "white"
                    font.pixelSize: StyleTheme.sp(12)
                    font.bold: true
                    text: "播放失败，反馈给客服！"
                }
            }
        }
        PlayerControlLayer {
            anchors.fill: parent
            visible: !commandState.buffering && !commandState.completed && !commandState.failed
            controls: commandState
        }
    }
}
