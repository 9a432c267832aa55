import QtQuick
import Vexa

// What the two banner carousels share: a looping horizontal path of slides, one in view at a
// time, moved on by auto-play every 3 seconds until the user first drags it. A tap leads where
// the banner's redirect record says.
PathView {
    id: view
    property var banners: []
    // How much of the width one slide takes.
    property real slideFraction: 1
    property bool autoplay: true
    // Set by the first drag: from then on the user moves the slides.
    property bool userMoved: false
    readonly property real slideWidth: width * slideFraction
    // Slides along the path: the one in view and those either side of it that can be seen.
    readonly property int slots: Math.min(banners.length, slideFraction < 1 ? 5 : 3)
    readonly property bool playing: autoplay && !userMoved && banners.length > 0 && visible

    model: banners
    pathItemCount: slots
    interactive: banners.length > 1
    preferredHighlightBegin: 0.5
    preferredHighlightEnd: 0.5
    highlightRangeMode: PathView.StrictlyEnforceRange
    snapMode: PathView.SnapOneItem
    highlightMoveDuration: 300
    path: Path {
        startX: view.width / 2 - view.slots * view.slideWidth / 2
        startY: view.height / 2
        PathLine {
            x: view.width / 2 + view.slots * view.slideWidth / 2
            y: view.height / 2
        }
    }
    onDraggingChanged: if (dragging) userMoved = true

    function open(banner) {
        // On phones a tap that only puts the keyboard away does nothing more.
        if (Utils.unFocusNode())
            Utils.openRoute(banner)
    }

    Timer {
        objectName: "bannerAutoplay"
        interval: 3000
        repeat: true
        running: view.playing
        onTriggered: view.incrementCurrentIndex()
    }
}
