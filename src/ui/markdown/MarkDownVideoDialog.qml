import QtQuick
import Vexa

// The video dialog of the body editor: the cover and the video, each with the pill that
// uploads it while it is missing; the confirmation does nothing until both are there.
EditorDialog {
    id: dialog
    objectName: "videoDialog"
    required property MarkDownVideoFlow flow
    signal coverPickRequested()
    signal videoPickRequested()
    signal videoChosen(string video, string cover)

    onDismissed: flow.videoMode = false
    onConfirmed: {
        if (flow.cover === "" || flow.video === "")
            return
        dialog.videoChosen(flow.video, flow.cover)
        flow.videoMode = false
        dialog.close()
    }

    component UploadRow: Row {
        id: row
        property string value
        property string placeholder
        property string pill
        signal picked()
        width: parent.width
        spacing: StyleTheme.w(10)
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - pillBox.width - row.spacing
            text: row.value !== "" ? row.value : row.placeholder
            textFormat: Text.PlainText
            color: row.value !== "" ? StyleTheme.black31Color : StyleTheme.gray153Color
            font.pixelSize: StyleTheme.sp(13)
            elide: Text.ElideMiddle
        }
        Rectangle {
            id: pillBox
            objectName: row.objectName + "Pill"
            anchors.verticalCenter: parent.verticalCenter
            width: pillText.implicitWidth + 2 * StyleTheme.w(10)
            height: StyleTheme.w(24)
            radius: height / 2
            border.width: 1
            border.color: StyleTheme.red246Color
            opacity: row.value === "" ? 1 : 0.4
            Text {
                id: pillText
                anchors.centerIn: parent
                text: row.pill
                color: StyleTheme.red246Color
                font.pixelSize: StyleTheme.sp(12)
            }
            MouseArea {
                anchors.fill: parent
                onClicked: if (row.value === "") row.picked()
            }
        }
    }

    UploadRow {
        objectName: "videoCover"
        value: dialog.flow.cover
        placeholder: Utils.txt("scfm")
        pill: Utils.txt("sctp")
        onPicked: { dialog.close(); dialog.coverPickRequested() }
    }
    UploadRow {
        objectName: "videoFile"
        value: dialog.flow.video
        placeholder: dialog.flow.videoHint
        pill: Utils.txt("scsp")
        onPicked: { dialog.close(); dialog.videoPickRequested() }
    }
}
