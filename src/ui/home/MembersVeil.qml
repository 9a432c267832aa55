import QtQuick
import Qt5Compat.GraphicalEffects
import Vexa

// Lies over a members-only category for a user without a membership: what is under it,
// blurred and darkened, the configuration's tips and the button to the VIP centre. A tap
// anywhere opens the VIP centre.
Item {
    id: veil
    // The view to blur; it is drawn only through the veil while the veil is shown.
    property Item source
    property var lines: []

    GaussianBlur {
        objectName: "veilBlur"
        anchors.fill: parent
        source: ShaderEffectSource {
            sourceItem: veil.source
            hideSource: veil.visible
            live: true
        }
        deviation: StyleTheme.w(12)
        radius: Math.ceil(2 * deviation)
        samples: 2 * radius + 1
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
    }
    Column {
        anchors.centerIn: parent
        width: parent.width - StyleTheme.w(40)
        Repeater {
            model: veil.lines
            Text {
                objectName: "veilLine"
                required property string modelData
                width: parent.width
                bottomPadding: StyleTheme.w(10)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: StyleTheme.sp(14)
                text: modelData
            }
        }
        Item { width: 1; height: StyleTheme.w(20) }
        Rectangle {
            objectName: "veilButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: StyleTheme.w(160)
            height: StyleTheme.w(32)
            radius: StyleTheme.w(16)
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#FFFF843A" }
                GradientStop { position: 0.5; color: "#FFFF002D" }
                GradientStop { position: 1; color: "#FFF50077" }
            }
            Text {
                anchors.centerIn: parent
                color: "white"
                font.pixelSize: StyleTheme.sp(12)
                text: Utils.txt("ljkt")
            }
        }
    }
    MouseArea {
        objectName: "veilTap"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: GoSplitRouters.prepJumpRoute("/minevipcenterpage")
    }
}
