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

    // The window's back actions: Escape and the mouse's back button go back a page, like the back
    // arrow, wherever the focus is; the page may ask first (unsaved text). While a modal overlay
    // is open the page stays: Escape is the overlay's, and the back button does nothing.
    Shortcut {
        sequence: "Escape"
        context: Qt.ApplicationShortcut
        onActivated: if (!overlays.handleEscape()) GoSplitRouters.splitBackView()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        context: Qt.ApplicationShortcut
        enabled: overlays.takesEnter
        onActivated: overlays.handleEnter()
    }
    MouseArea {
        objectName: "backButtonArea"
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onClicked: if (!overlays.modalOpen) GoSplitRouters.splitBackView()
    }

    OverlayLayer {
        id: overlays
        objectName: "overlayLayer"
    }
}
