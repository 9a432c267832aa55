import QtQuick
import Vexa

// One picture of the viewer: contained, zoomable from 1× to 10× around the pointer (wheel) or
// the fingers (pinch); zoomed, a drag moves it. At the initial zoom a tap, or a drag whose
// single step moves more than 5 pixels downward, asks to close (once). A picture that cannot
// be had shows the broken-picture mark.
Item {
    id: cell
    property string address
    property real zoom: 1
    readonly property bool zoomed: zoom > 1
    readonly property alias picture: picture
    signal closeRequested()
    clip: true

    // Zooms to value keeping the picture point under (x, y) of the cell where it is.
    function zoomAt(value, x, y) {
        let next = Math.max(1, Math.min(10, value))
        // Back near 1× is back at 1×, so that zooming in and out again lands where it started.
        if (next < 1.01)
            next = 1
        const ratio = next / zoom
        const left = (area.contentX + x) * ratio - x
        const top = (area.contentY + y) * ratio - y
        zoom = next
        area.contentX = Math.max(0, Math.min(area.contentWidth - area.width, left))
        area.contentY = Math.max(0, Math.min(area.contentHeight - area.height, top))
    }
    function setZoom(value) { zoomAt(value, width / 2, height / 2) }

    // The sharper decode waits until the zoom has settled, so that a wheel turn decodes once.
    onZoomChanged: {
        // zoom itself: the binding of zoomed may not have caught up yet.
        if (zoom > 1) {
            settle.restart()
        } else {
            settle.stop()
            picture.detailScale = 1
        }
    }
    Timer {
        id: settle
        interval: 250
        // Half steps up: a little more detail than needed rather than a decode per notch.
        onTriggered: picture.detailScale = Math.ceil(cell.zoom * 2) / 2
    }

    Flickable {
        id: area
        anchors.fill: parent
        contentWidth: frame.width * cell.zoom
        contentHeight: frame.height * cell.zoom
        interactive: cell.zoomed
        boundsBehavior: Flickable.StopAtBounds

        Item {
            id: frame
            width: cell.width
            height: Math.max(cell.height, picture.height)
            scale: cell.zoom
            transformOrigin: Item.TopLeft
            NetImageTool {
                id: picture
                objectName: "previewPicture"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: implicitHeight
                fit: "contain"
                showsFailure: true
                address: cell.address
            }
        }
    }

    // Above the picture, so that the wheel zooms, also once zoomed, instead of scrolling it;
    // presses pass through to the drag and the tap below.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => {
            if (wheel.angleDelta.y === 0) {
                wheel.accepted = false
                return
            }
            cell.zoomAt(cell.zoom * Math.pow(1.1, wheel.angleDelta.y / 120), wheel.x, wheel.y)
        }
    }
    PinchHandler {
        target: null
        property real lastScale: 1
        onActiveChanged: lastScale = 1
        onActiveScaleChanged: {
            cell.zoomAt(cell.zoom * activeScale / lastScale, centroid.position.x, centroid.position.y)
            lastScale = activeScale
        }
    }
    TapHandler {
        enabled: !cell.zoomed
        onTapped: cell.closeRequested()
    }
    DragHandler {
        id: swipe
        enabled: !cell.zoomed
        target: null
        xAxis.enabled: false
        property real lastY: 0
        property bool fired: false
        onActiveChanged: {
            lastY = 0
            fired = false
        }
        onTranslationChanged: {
            const step = translation.y - lastY
            lastY = translation.y
            if (!fired && step > 5) {
                fired = true
                cell.closeRequested()
            }
        }
    }
}
