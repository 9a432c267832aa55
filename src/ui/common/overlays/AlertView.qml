import QtQuick
import Vexa

// What the start-up alerts share: the 38 % backdrop and the 305-unit width.
OverlayView {
    id: alert
    readonly property real alertWidth: StyleTheme.w(305)
    // A tap on the backdrop; alerts that close there say so.
    signal backdropTapped()
    // The action of the alert's own closing control, which Escape takes; none: Escape leaves
    // the alert open.
    property string escapeAction: ""
    onEscapePressed: if (escapeAction !== "") { act(escapeAction); dismiss(false) }
    function act(action) { Utils.overlayAction(spec.id, action) }

    Rectangle {
        anchors.fill: parent
        color: "#61000000"
    }
    MouseArea {
        objectName: "alertBackdrop"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        // Other buttons (the mouse's back button among them) are held here, not taken as a tap.
        onClicked: (mouse) => { if (mouse.button === Qt.LeftButton) alert.backdropTapped() }
        onWheel: (wheel) => wheel.accepted = true
    }
}
