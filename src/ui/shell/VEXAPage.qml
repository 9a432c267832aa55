import QtQuick
import QtQuick.Controls.Basic
import Vexa

// The root view: the launch screen (which becomes the shell) and, above all pages, the
// overlay layer. The design width is the window's width when the root view is built
// (375 for the phone layout), so every design unit grows with the window.
Item {
    id: root
    objectName: "vexaPage"

    Component.onCompleted: {
        StyleTheme.designWidth = Utils.isPC ? width : 375
        StyleTheme.screenWidth = Qt.binding(() => root.width)
        StyleTheme.screenHeight = Qt.binding(() => root.height)
    }

    StartupPage {
        anchors.fill: parent
    }

    OverlayLayer {
        id: overlays
        objectName: "overlayLayer"
    }
}
