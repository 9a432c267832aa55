import QtQuick
import Vexa

// One square toolbar cell: a heading level as bold text, or the action's icon.
Item {
    id: cell
    property string label
    property string icon
    signal tapped()

    Text {
        visible: cell.label !== ""
        anchors.centerIn: parent
        text: cell.label
        font.pixelSize: StyleTheme.sp(18)
        font.bold: true
        color: StyleTheme.black31Color
    }
    LocalPNG {
        visible: cell.icon !== ""
        anchors.centerIn: parent
        width: parent.width * 0.62
        height: width
        name: cell.icon
    }
    // A tap does not take the focus, so the body keeps its selection and its cursor.
    MouseArea {
        anchors.fill: parent
        onClicked: cell.tapped()
    }
}
