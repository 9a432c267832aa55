import QtQuick
import Vexa

// A page shown as a modal bottom sheet, white with rounded top corners, lifted by an on-screen
// keyboard: as high as the page's sheetHeight when it gives one (at most 90 % of the window, the
// page scrolling beyond), else 60 % of the window. A tap on the darkened backdrop, Escape, or
// the page's own closeRequested() closes it.
OverlayView {
    id: sheetView
    objectName: "bottomSheet"
    sheet: true
    onEscapePressed: dismiss(false)

    readonly property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    onKeyboardHeightChanged: if (keyboardHeight === 0 && panel.activeFocusItem) panel.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: "#61000000"
        opacity: 1 - panel.slide
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
        onClicked: sheetView.dismiss(false)
    }

    Rectangle {
        id: panel
        objectName: "sheetPanel"
        width: parent.width
        readonly property real wanted: content.item && content.item.sheetHeight !== undefined ? content.item.sheetHeight : 0
        height: Math.round(wanted > 0 ? Math.min(wanted, parent.height * 0.9) : parent.height * 0.6)
        property real slide: 1
        y: parent.height - height - sheetView.keyboardHeight + slide * height
        radius: StyleTheme.w(10)
        color: "white"
        Behavior on y { NumberAnimation { duration: 100 } }
        NumberAnimation on slide { to: 0; duration: 250; easing.type: Easing.OutCubic }

        // Square lower corners: the sheet meets the window's edge.
        Rectangle {
            width: parent.width
            height: parent.radius
            anchors.bottom: parent.bottom
            color: parent.color
        }
        // Taps on the sheet itself never reach the backdrop.
        MouseArea { anchors.fill: parent }

        Loader {
            id: content
            anchors.fill: parent
            Component.onCompleted: setSource(GoSplitRouters.pageUrl(sheetView.spec.page), sheetView.spec.properties || {})
        }
        Connections {
            target: content.item
            ignoreUnknownSignals: true
            function onCloseRequested() { sheetView.dismiss(false) }
        }
    }
}
