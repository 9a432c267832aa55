import QtQuick
import Vexa

// Plays one address full-window: the media player, its video output (made just after the view)
// and the controls, with a white back arrow at the top left.
Item {
    id: view
    property string url: ""
    property string cover: ""
    readonly property alias player: player
    readonly property alias controller: controller
    property MpvVideoOutput videoOutput: null

    function start() {
        videoOutput = outputComponent.createObject(controller.frameSlot, { player: player })
        player.open(view.url)
    }

    MpvPlayer { id: player }
    Timer {
        // Right after the view exists; a view closed before then never starts anything.
        interval: 0
        running: true
        onTriggered: view.start()
    }
    Component {
        id: outputComponent
        MpvVideoOutput {
            objectName: "videoOutput"
            anchors.fill: parent
        }
    }
    Component.onDestruction: {
        // The output's render side keeps the core alive until it lets go of its context, so
        // the core always outlives the context that draws for it.
        controller.controls.detach()
        player.dispose()
    }

    CommandController {
        id: controller
        anchors.fill: parent
        player: player
        videoOutput: view.videoOutput
        cover: view.cover
    }
    NavBar {
        width: view.width
        barColor: "transparent"
        leading: Component {
            BackArrow {
                icon: "ko_nav_back_w"
                areaWidth: StyleTheme.w(40)
                onTapped: GoSplitRouters.splitPopView()
            }
        }
    }
}
