import QtQuick
import Vexa

// One picture of the viewer: contained, zoomable from 1× to 10×. At the initial zoom a tap,
// or a drag whose single step moves more than 5 pixels downward, asks to close (once).
Item {
    id: cell
    property string address
    property real zoom: 1
    readonly property bool zoomed: zoom > 1.001
    signal closeRequested()
    clip: true

    function setZoom(value) { zoom = Math.max(1, Math.min(10, value)) }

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
                address: cell.address
            }
        }
    }

    WheelHandler {
        onWheel: (event) => cell.setZoom(cell.zoom * Math.pow(1.1, event.angleDelta.y / 120))
    }
    PinchHandler {
        target: null
        property real lastScale: 1
        onActiveChanged: lastScale = 1
        onActiveScaleChanged: {
            cell.setZoom(cell.zoom * activeScale / lastScale)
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
