import QtQuick
import Vexa

// The controls over a playing video, in two forms that cross-fade: hidden (a thin progress
// bar) and shown (play/pause, the bottom row and the speed menu). A tap anywhere shows them.
Item {
    id: layer
    required property CommandState controls

    MouseArea {
        objectName: "controlLayerTap"
        anchors.fill: parent
        onClicked: layer.controls.tap()
    }

    Item {
        objectName: "hiddenControls"
        anchors.fill: parent
        opacity: layer.controls.controlsShown ? 0 : 1
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 500 } }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: StyleTheme.w(4)
            color: "#3DFFFFFF"
            Rectangle {
                objectName: "progressFill"
                width: parent.width * layer.controls.progress
                height: parent.height
                color: "#B2F64A52"
            }
        }
    }

    Item {
        objectName: "shownControls"
        anchors.fill: parent
        opacity: layer.controls.controlsShown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 500 } }

        PlayerIcon {
            objectName: "playPauseSign"
            anchors.centerIn: parent
            name: layer.controls.playing ? "pause" : "play"
        }
        MouseArea {
            objectName: "playPauseArea"
            y: StyleTheme.w(44) + StyleTheme.topHeight
            width: parent.width
            height: Math.max(0, parent.height - 80 - y)
            onClicked: layer.controls.togglePlay()
        }
        Rectangle {
            // A shade only: taps fall through to the layer below.
            anchors.bottom: parent.bottom
            width: parent.width
            height: 80
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: "#B3000000" }
            }
        }
        PlayerSeekRow {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: StyleTheme.w(13)
            anchors.rightMargin: StyleTheme.w(13)
            anchors.bottomMargin: 30 - (height - 30) / 2
            controls: layer.controls
        }
        PlayerSpeedMenu {
            objectName: "speedMenu"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: StyleTheme.w(4)
            anchors.bottomMargin: StyleTheme.w(65)
            visible: !layer.controls.speedMenuHidden
            controls: layer.controls
        }
    }
}
