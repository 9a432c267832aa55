import QtQuick
import Vexa

// The series section of its page: the current episode's poster, the description, the update
// note, the heading, the unlock-all button and the grid of episode tiles.
Column {
    id: section
    property HomeSeriesState seriesState
    // Whether a tap may act (the comment box was closed, the focus let go).
    property var tapAllowed: function() { return true }
    readonly property var series: seriesState ? seriesState.series : ({})
    readonly property int columns: 10
    readonly property real gap: StyleTheme.w(15)

    Item {
        objectName: "seriesPoster"
        width: Math.min(section.width, StyleTheme.contentWidth)
        height: width * 9 / 16
        NetImageTool {
            anchors.fill: parent
            address: section.seriesState ? section.seriesState.currentThumb : ""
            fit: "cover"
            radius: StyleTheme.w(4)
        }
        LocalPNG {
            anchors.centerIn: parent
            width: StyleTheme.w(40); height: width
            name: "ko_play_n"
            visible: section.seriesState && section.seriesState.currentIndex >= 0
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: if (section.tapAllowed()) section.seriesState.playCurrent()
        }
    }
    Item { width: 1; height: StyleTheme.w(10) }
    Text {
        objectName: "seriesDesc"
        width: section.width
        text: section.series.desc || ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: StyleTheme.black31Color
        font.pixelSize: StyleTheme.sp(14)
    }
    Item { width: 1; height: StyleTheme.w(20) }
    Text {
        objectName: "seriesUpdate"
        width: section.width
        text: section.series.update_text || ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: StyleTheme.black31Color
        font.pixelSize: StyleTheme.sp(14)
        font.weight: Font.Bold
    }
    Item { width: 1; height: StyleTheme.w(20) }
    Text {
        text: Utils.txt("apcyq")
        color: StyleTheme.black31Color
        font.pixelSize: StyleTheme.sp(16)
        font.weight: Font.Bold
    }
    Item { width: 1; height: StyleTheme.w(15); visible: unlockAll.visible }
    Rectangle {
        id: unlockAll
        objectName: "unlockAll"
        visible: section.seriesState && section.seriesState.canUnlockAll
        width: section.width
        height: StyleTheme.w(36)
        radius: StyleTheme.w(4)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: StyleTheme.gradRed[0] }
            GradientStop { position: 0.5; color: StyleTheme.gradRed[1] }
            GradientStop { position: 1; color: StyleTheme.gradRed[2] }
        }
        Text {
            anchors.centerIn: parent
            width: parent.width - 2 * StyleTheme.w(10)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: section.series.fee_text || ""
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: StyleTheme.sp(12)
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: if (section.tapAllowed()) section.seriesState.unlockAll()
        }
    }
    Item { width: 1; height: StyleTheme.w(15) }
    Grid {
        objectName: "episodeGrid"
        width: section.width
        columns: section.columns
        spacing: section.gap
        Repeater {
            model: section.seriesState ? section.seriesState.tiles : []
            EpisodeTile {
                required property var modelData
                required property int index
                width: (section.width - (section.columns - 1) * section.gap) / section.columns
                episode: modelData
                onTapped: section.seriesState.tapEpisode(index, section.tapAllowed())
            }
        }
    }
}
