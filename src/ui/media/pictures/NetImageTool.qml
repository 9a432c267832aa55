import QtQuick
import QtQuick.Window
import Qt5Compat.GraphicalEffects
import Vexa

// The one control that shows a remote (enciphered) picture. fit: "cover" fills the box,
// cropped; "contain" and "fitHeight" draw the picture at most as wide as its own pixels and
// as the box, keeping its aspect ratio (the control's implicit height follows). While loading:
// a skeleton sheen, or a small spinner for "contain"; a picture that fails keeps its
// placeholder, or shows a broken-picture mark where showsFailure asks for it. An empty address
// is a plain grey box.
Item {
    id: tool
    property string address: ""
    property string fit: "cover"
    property real radius: 0
    readonly property bool loaded: still.status === Image.Ready
    // The picture could not be had (no answer, not deciphered) or is no picture.
    readonly property bool failed: still.status === Image.Error || natural.failed
    property bool showsFailure: false
    readonly property bool showingFailure: failed && showsFailure
    // A contained picture shown this many times larger than drawn (zoomed by a scale around
    // it): past 1, a second decode at that size, bounded by the picture's own pixels, is laid
    // over the first so that detail appears instead of the first decode blown up.
    property real detailScale: 1
    readonly property bool contain: fit !== "cover"
    // A contained picture: never wider than its own pixels nor than the box, aspect kept.
    readonly property real drawnWidth: contain ? Math.min(width, natural.size.width) : width
    readonly property real drawnHeight: contain
        ? (natural.ready ? drawnWidth * natural.size.height / natural.size.width : 0)
        : height
    // Deferred by one frame while the list around is flung fast, so rows flung past are
    // never loaded.
    property bool sourceReady: false
    readonly property string source: address === "" || !sourceReady ? "" : "vexaimg:" + encodeURIComponent(address)

    implicitWidth: contain && loaded ? drawnWidth : StyleTheme.w(46)
    implicitHeight: contain ? (loaded ? drawnHeight : StyleTheme.w(46)) : StyleTheme.w(46)

    function enclosingFlickable() {
        for (let item = parent; item; item = item.parent) {
            if (item.verticalVelocity !== undefined && item.flicking !== undefined)
                return item
        }
        return null
    }
    Component.onCompleted: {
        const list = enclosingFlickable()
        if (list && list.flicking && Math.abs(list.verticalVelocity) > 1500)
            Qt.callLater(() => tool.sourceReady = true)
        else
            sourceReady = true
    }

    NetImageSize {
        id: natural
        address: tool.contain && tool.sourceReady ? tool.address : ""
    }

    Rectangle {
        objectName: "netImageEmpty"
        anchors.fill: parent
        visible: tool.address === ""
        radius: tool.radius
        color: StyleTheme.gray204Color
    }

    Item {
        id: picture
        visible: tool.address !== ""
        anchors.fill: parent
        // The software renderer runs no shaders: a masked layer would draw nothing at all there,
        // so it gets square corners instead.
        layer.enabled: tool.radius > 0 && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: picture.width; height: picture.height; radius: tool.radius }
        }

        Image {
            id: still
            objectName: "netImage"
            x: tool.contain ? (tool.width - width) / 2 : 0
            width: tool.contain ? tool.drawnWidth : tool.width
            height: tool.contain ? tool.drawnHeight : tool.height
            visible: !animated.active && detail.status !== Image.Ready
            // A contained picture is decoded once its width is known, at the width it is drawn.
            source: tool.contain && !natural.ready ? "" : tool.source
            asynchronous: true
            cache: true
            smooth: true
            fillMode: tool.contain ? Image.PreserveAspectFit : Image.PreserveAspectCrop
            sourceSize: tool.contain
                ? Qt.size(Math.max(1, tool.drawnWidth) * Screen.devicePixelRatio, 0)
                : Qt.size(Math.max(1, tool.width) * Screen.devicePixelRatio, Math.max(1, tool.height) * Screen.devicePixelRatio)
        }
        Image {
            id: detail
            objectName: "netImageDetail"
            // One texture of at most 4096 pixels a side, which every graphics card takes.
            readonly property real widest: natural.ready
                ? Math.min(natural.size.width, 4096, 4096 * natural.size.width / natural.size.height) : 0
            readonly property real pixelWidth: Math.min(widest, tool.drawnWidth * tool.detailScale * Screen.devicePixelRatio)
            readonly property bool wanted: tool.contain && tool.loaded && still.frameCount <= 1
                && pixelWidth > tool.drawnWidth * Screen.devicePixelRatio + 1
            anchors.fill: still
            visible: status === Image.Ready
            source: wanted ? tool.source : ""
            asynchronous: true
            cache: true
            smooth: true
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(Math.round(pixelWidth), 0)
        }
        Loader {
            id: animated
            // Animated pictures (more than one frame) play.
            active: still.status === Image.Ready && still.frameCount > 1
            anchors.fill: still
            sourceComponent: AnimatedImage {
                source: tool.source
                fillMode: still.fillMode
                playing: true
            }
        }

        // Loading: a sheen for covers, a spinner for contained pictures.
        Rectangle {
            objectName: "netImageSkeleton"
            anchors.fill: parent
            visible: !tool.loaded && !tool.contain && !tool.showingFailure
            color: "white"
            clip: true
            Rectangle {
                anchors.fill: parent
                color: StyleTheme.gray204Color
                opacity: 0.35
            }
            Rectangle {
                id: sheen
                width: parent.width * 0.6
                height: parent.height
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#00CCCCCC" }
                    GradientStop { position: 0.5; color: "#7FCCCCCC" }
                    GradientStop { position: 1; color: "#00CCCCCC" }
                }
                NumberAnimation on x {
                    from: -sheen.width; to: sheen.parent.width
                    duration: 1500
                    loops: Animation.Infinite
                    running: sheen.visible
                }
            }
        }
        Spinner {
            objectName: "netImageSpinner"
            visible: !tool.loaded && tool.contain && !tool.showingFailure
            anchors.centerIn: parent
            width: StyleTheme.w(20); height: width
            color: StyleTheme.gray77Color
        }
        LocalPNG {
            objectName: "netImageBroken"
            visible: tool.showingFailure
            anchors.centerIn: parent
            width: Math.min(StyleTheme.w(36), parent.width, parent.height); height: width
            name: "ko_picture_broken"
        }
    }
}
