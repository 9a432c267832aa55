import QtQuick
import Vexa

// The refresh frame around every paged list: pull down to reload page 1, reach the end to
// load the next page. Two looks: the Windows one (classic texts, "成功" held for a second,
// "-----我是有底线的-----" at the end) and the one of every other platform (a red spinner header,
// a footer with the "zlyd" / "ssjz" / "wydx" texts). The list recycles its delegates.
//
// With pagedModel set, the frame drives it (refresh(), loadMore()) and hears its answers;
// otherwise the owner handles refreshRequested / loadRequested and calls refreshDone() /
// loadDone(atEnd).
Item {
    id: frame
    property bool windowsVariant: Qt.platform.os === "windows"
    property var pagedModel: null
    property alias model: list.model
    property alias delegate: list.delegate
    property alias listView: list
    property alias spacing: list.spacing
    property Component listHeader
    property bool canRefresh: true
    property bool canLoad: true
    readonly property real triggerDistance: StyleTheme.w(70)

    // "idle", "pulling", "armed", "running", "success", "failure"
    property string headerStatus: "idle"
    // "idle", "loading", "noMore", "failed"
    property string footerStatus: "idle"

    signal refreshRequested()
    signal loadRequested()

    function startRefresh() {
        if (!canRefresh || headerStatus === "running")
            return
        headerStatus = "running"
        if (pagedModel) pagedModel.refresh()
        else refreshRequested()
    }
    function refreshDone() {
        // The Windows header always reports success; a failed reload shows as the error view.
        headerStatus = "success"
        footerStatus = "idle"
        headerHold.interval = windowsVariant ? 1000 : 500
        headerHold.restart()
    }
    function startLoad() {
        if (!canLoad || footerStatus === "loading" || footerStatus === "noMore" || headerStatus === "running")
            return
        footerStatus = "loading"
        if (!pagedModel)
            loadRequested()
        else if (!pagedModel.loadMore())
            // Nothing was asked for (an answer is awaited, or the list ended): no answer will
            // come to end this run.
            footerStatus = pagedModel.atEnd ? "noMore" : "idle"
    }
    function loadDone(atEnd) {
        footerStatus = atEnd ? "noMore" : "idle"
    }

    Connections {
        target: frame.pagedModel
        ignoreUnknownSignals: true
        function onFinished(atEnd) {
            if (frame.headerStatus === "running") frame.refreshDone()
            else if (frame.footerStatus === "loading") frame.loadDone(atEnd)
        }
    }

    Timer {
        id: headerHold
        onTriggered: frame.headerStatus = "idle"
    }

    ListView {
        id: list
        anchors.fill: parent
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.DragOverBounds
        boundsMovement: Flickable.StopAtBounds
        topMargin: frame.headerStatus === "running" || frame.headerStatus === "success" ? headerLoader.height : 0
        header: frame.listHeader
        footer: frame.canLoad ? footerComponent : null
        Behavior on topMargin { NumberAnimation { duration: 150 } }

        onVerticalOvershootChanged: {
            if (!frame.canRefresh || frame.headerStatus === "running" || frame.headerStatus === "success")
                return
            if (dragging && verticalOvershoot < 0)
                frame.headerStatus = -verticalOvershoot > frame.triggerDistance ? "armed" : "pulling"
        }
        onDraggingChanged: {
            if (dragging)
                return
            if (frame.headerStatus === "armed") frame.startRefresh()
            else if (frame.headerStatus === "pulling") frame.headerStatus = "idle"
        }
        // A header that grows after it was laid out (text, pictures) leaves the list where it
        // was, hiding the header's top: a list at its start keeps its start in view. A list
        // scrolled elsewhere, by a drag, the wheel or the keys, stays where the user left it, also
        // when its pictures come again after a page over it closed. Where the list stands is
        // noted when it moves, not when its header grows under it: the view shifts its content
        // by a rounding pixel while it lays out a header of a new height, before that header
        // reports the change.
        property bool atStart: true
        property real headerHeightSeen: 0
        onHeaderItemChanged: headerHeightSeen = headerItem ? headerItem.height : 0
        onContentYChanged: {
            if (!headerItem || headerItem.height === headerHeightSeen)
                atStart = contentY <= originY + 1
            checkEnd()
        }
        Connections {
            target: list.headerItem
            function onHeightChanged() {
                list.headerHeightSeen = list.headerItem.height
                if (list.atStart)
                    list.positionViewAtBeginning()
            }
        }
        onContentHeightChanged: checkEnd()
        function checkEnd() {
            if (count > 0 && contentHeight > 0 && contentY + height >= originY + contentHeight - frame.triggerDistance)
                frame.startLoad()
        }
    }

    Loader {
        id: headerLoader
        visible: frame.canRefresh && frame.headerStatus !== "idle"
        width: frame.width
        y: frame.headerStatus === "running" || frame.headerStatus === "success"
               ? 0 : Math.min(0, -list.verticalOvershoot - height)
        sourceComponent: frame.windowsVariant ? classicHeader : gifHeader
    }

    Component {
        id: classicHeader
        ExtClassicIndicator {
            isFooter: false
            status: frame.headerStatus
            height: frame.triggerDistance
        }
    }
    Component {
        id: gifHeader
        GifOfHeader {}
    }
    Component {
        id: footerComponent
        Loader {
            width: list.width
            sourceComponent: frame.windowsVariant ? classicFooter : otherFooter
        }
    }
    Component {
        id: classicFooter
        ExtClassicIndicator {
            isFooter: true
            status: frame.footerStatus === "loading" ? "running" : frame.footerStatus === "noMore" ? "noMore" : "pulling"
            height: frame.triggerDistance
        }
    }
    Component {
        id: otherFooter
        Item {
            height: StyleTheme.w(60)
            width: list.width
            Item {
                anchors.centerIn: parent
                width: parent.width
                height: StyleTheme.w(50)
                Spinner {
                    anchors.centerIn: parent
                    visible: frame.footerStatus === "loading"
                    color: StyleTheme.gray153Color
                    width: StyleTheme.w(20); height: width
                }
                Text {
                    objectName: "footerText"
                    anchors.centerIn: parent
                    visible: frame.footerStatus !== "loading"
                    font.pixelSize: StyleTheme.sp(14)
                    color: StyleTheme.gray153Color
                    text: frame.footerStatus === "noMore" ? Utils.txt("wydx")
                        : frame.footerStatus === "failed" ? Utils.txt("zzsb")
                        : list.atYEnd && list.verticalOvershoot > 0 ? Utils.txt("ssjz")
                        : Utils.txt("zlyd")
                }
            }
        }
    }
}
