import QtQuick
import Vexa

// A box filled with the gold gradient: the pay and submit buttons, the products' badges, the
// gold balance card. With text it is a button.
Rectangle {
    id: box
    property string text: ""
    property real textSize: 16
    property int textWeight: Font.Bold
    property bool tappable: false
    signal tapped()

    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: StyleTheme.gradYellow[0] }
        GradientStop { position: 1; color: StyleTheme.gradYellow[1] }
    }
    implicitWidth: label.implicitWidth + StyleTheme.w(10)
    implicitHeight: label.implicitHeight + StyleTheme.w(2)

    Text {
        id: label
        objectName: "goldBoxText"
        anchors.centerIn: parent
        visible: box.text !== ""
        text: box.text
        textFormat: Text.PlainText
        color: StyleTheme.brown70Color
        font.pixelSize: StyleTheme.sp(box.textSize)
        font.weight: box.textWeight
    }
    MouseArea {
        anchors.fill: parent
        enabled: box.tappable
        cursorShape: Qt.PointingHandCursor
        onClicked: box.tapped()
    }
}
