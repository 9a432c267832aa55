import QtQuick
import Vexa

// A count over an action icon, hidden at 0, "99+" above 99.
Rectangle {
    property int count: 0
    visible: count > 0
    height: StyleTheme.w(14)
    width: Math.max(height, label.implicitWidth + StyleTheme.w(8))
    radius: StyleTheme.w(7)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#FFFF843A" }
        GradientStop { position: 0.5; color: "#FFFF002D" }
        GradientStop { position: 1; color: "#FFF50077" }
    }
    Text {
        id: label
        objectName: "badgeText"
        anchors.centerIn: parent
        text: parent.count > 99 ? "99+" : String(parent.count)
        color: "white"
        font.pixelSize: StyleTheme.sp(9)
    }
}
