import QtQuick
import QtQuick.Window
import Vexa

Window {
    id: window
    readonly property bool desktop: Utils.isPC
    width: desktop ? 1138 : 375
    height: desktop ? 761 : 667
    minimumWidth: width
    minimumHeight: height
    x: Math.max(0, (Screen.desktopAvailableWidth - width) / 2)
    y: Math.max(0, (Screen.desktopAvailableHeight - height) / 2)
    title: Utils.txt("apbt")
    color: "white"
    visible: true

    VEXAPage {
        anchors.fill: parent
    }
}
