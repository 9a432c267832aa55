import QtQuick
import QtQuick.Controls.Basic
import Vexa

// A video full-window. The route hands over the cover and video addresses URI-encoded. Space
// plays or pauses, the arrows step back and forth, Escape closes (the window's back action).
BaseWidgetState {
    id: page
    objectName: "homePlayerPage"
    property string cover: ""
    property string url: ""
    readonly property string coverAddress: decoded(cover)
    readonly property string videoAddress: decoded(url)
    // How far one arrow press moves.
    readonly property int seekStep: 5000
    readonly property Item player: playerLoader.item
    backgroundColor: "black"
    appbar: null
    focus: true

    function decoded(text) {
        // An address that was not encoded (a bare "%") is taken as it stands.
        try {
            return decodeURIComponent(text)
        } catch (error) {
            return text
        }
    }

    Component.onCompleted: forceActiveFocus()
    StackView.onActivated: forceActiveFocus()

    Keys.onPressed: (event) => {
        const controls = player ? player.controller.controls : null
        if (!controls)
            return
        if (event.key === Qt.Key_Space)
            controls.togglePlay()
        else if (event.key === Qt.Key_Left)
            controls.seekBy(-seekStep)
        else if (event.key === Qt.Key_Right)
            controls.seekBy(seekStep)
        else
            return
        event.accepted = true
    }

    Loader {
        id: playerLoader
        width: page.width
        height: page.height
        // No address, no player: the page stays black.
        active: page.videoAddress !== ""
        sourceComponent: ShortVLCPlayer {
            url: page.videoAddress
            cover: page.coverAddress
        }
    }
}
