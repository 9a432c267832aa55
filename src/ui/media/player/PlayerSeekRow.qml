import QtQuick
import QtQuick.Controls.Basic
import Vexa

// The bottom row of the controls: position, seek bar, duration and the speed button.
Row {
    id: row
    required property CommandState controls
    height: 40

    component TimeText: Text {
        anchors.verticalCenter: parent.verticalCenter
        color: "white"
        font.pixelSize: StyleTheme.sp(14)
    }

    TimeText {
        id: positionText
        objectName: "positionText"
        text: row.controls.positionText
    }
    Slider {
        id: seekBar
        objectName: "seekBar"
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - positionText.width - durationText.width - gap.width - speedButton.width
        height: StyleTheme.w(32)
        // The space bar and arrows belong to the page, not to the bar.
        focusPolicy: Qt.NoFocus
        from: 0
        to: row.controls.duration
        value: row.controls.seekValue
        leftPadding: StyleTheme.w(16)
        rightPadding: StyleTheme.w(16)
        onMoved: row.controls.dragTo(Math.round(value))
        onPressedChanged: if (!pressed) row.controls.seekReleased(Math.round(value))

        background: Item {
            x: seekBar.leftPadding
            y: (seekBar.height - height) / 2
            width: seekBar.availableWidth
            height: StyleTheme.w(4)
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: "#3DFFFFFF"
            }
            Rectangle {
                width: seekBar.visualPosition * parent.width
                height: parent.height
                radius: height / 2
                color: "white"
            }
        }
        handle: Item {
            x: seekBar.leftPadding + seekBar.visualPosition * seekBar.availableWidth - width / 2
            y: (seekBar.height - height) / 2
            width: StyleTheme.w(32)
            height: width
            Rectangle {
                objectName: "seekHalo"
                anchors.fill: parent
                radius: width / 2
                color: "#1AFFFFFF"
                visible: seekBar.pressed || seekBar.hovered
            }
            Rectangle {
                anchors.centerIn: parent
                width: StyleTheme.w(16)
                height: width
                radius: width / 2
                color: "white"
            }
        }
    }
    TimeText {
        id: durationText
        objectName: "durationText"
        text: row.controls.durationText
    }
    Item {
        id: gap
        width: StyleTheme.w(13)
        height: 1
    }
    Item {
        id: speedButton
        width: 50
        height: 40
        Text {
            objectName: "speedButton"
            anchors.centerIn: parent
            width: 40
            height: 30
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: "white"
            font.pixelSize: StyleTheme.sp(14)
            text: row.controls.speedText
        }
        MouseArea {
            objectName: "speedButtonArea"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: row.controls.toggleSpeedMenu()
        }
    }
}
