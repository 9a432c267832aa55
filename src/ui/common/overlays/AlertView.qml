import QtQuick
import Vexa

// What the start-up alerts share: the 38 % backdrop and the 305-unit width.
OverlayView {
    id: alert
    readonly property real alertWidth: StyleTheme.w(305)
    // A tap on the backdrop; alerts that close there say so.
    signal backdropTapped()
    function act(action) { Utils.overlayAction(spec.id, action) }

    Rectangle {
        anchors.fill: parent
        color: "#61000000"
    }
    MouseArea {
        objectName: "alertBackdrop"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onClicked: alert.backdropTapped()
        onWheel: (wheel) => wheel.accepted = true
    }
}
