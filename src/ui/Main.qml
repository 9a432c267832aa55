import QtQuick
import QtQuick.Window
import Vexa

Window {
    id: root
    width: 1138
    height: 761
    minimumWidth: 1138
    minimumHeight: 761
    x: Math.max(0, (Screen.desktopAvailableWidth - width) / 2)
    y: Math.max(0, (Screen.desktopAvailableHeight - height) / 2)
    title: "Vexa"
    color: "#FFFFFF"
    visible: true

    StartupPage {
        anchors.fill: parent
    }
}
