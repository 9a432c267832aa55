import QtQuick
import QtQuick.Controls.Basic
import Vexa

// The full-window picture viewer: pages through a text's pictures, zooms each from 1× to 10×
// (wheel or pinch), and closes with a tap or a downward swipe at the initial zoom, or with its
// close control. Arrow keys page. Its route argument is the picture list enciphered with the
// media cipher: {"resources": [addresses], "index": the first one shown}.
BaseWidgetState {
    id: page
    objectName: "previewPage"
    property string url: ""
    readonly property var record: {
        if (url === "")
            return ({ resources: [], index: 0 })
        try {
            const parsed = JSON.parse(Utils.decry(url))
            return { resources: parsed.resources || [], index: parsed.index || 0 }
        } catch (error) {
            return ({ resources: [], index: 0 })
        }
    }
    readonly property var resources: record.resources
    readonly property int startIndex: record.index >= 0 && record.index < resources.length ? record.index : 0
    readonly property int currentPosition: pager.width > 0
        ? Math.max(0, Math.min(resources.length - 1, Math.floor(pager.contentX / pager.width + 0.0001))) : startIndex
    property bool closing: false
    backgroundColor: "black"
    appbar: null

    function close() {
        if (closing)
            return
        closing = true
        finish()
    }

    // The arrows page: the page takes the keyboard when it opens or comes back on top, and
    // again when whatever took it (a dialog, an alert) went away and left it with nobody.
    focus: true
    Keys.onLeftPressed: pager.decrementCurrentIndex()
    Keys.onRightPressed: pager.incrementCurrentIndex()
    Component.onCompleted: forceActiveFocus()
    StackView.onActivated: forceActiveFocus()
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            const window = page.Window.window
            const status = page.StackView.status
            const onTop = page.StackView.view === null || status === StackView.Active || status === StackView.Activating
            if (onTop && page.visible && (!window.activeFocusItem || window.activeFocusItem === window.contentItem))
                page.forceActiveFocus()
        }
    }

    ListView {
        id: pager
        objectName: "previewPager"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 200
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: page.resources
        interactive: currentItem ? !currentItem.zoomed : true
        Component.onCompleted: positionViewAtIndex(page.startIndex, ListView.Beginning)
        currentIndex: page.startIndex
        delegate: ZoomablePicture {
            width: pager.width
            height: pager.height
            address: modelData
            onCloseRequested: page.close()
            // A picture paged away from is found again at its initial zoom.
            readonly property bool current: ListView.isCurrentItem
            onCurrentChanged: if (!current) setZoom(1)
        }
    }

    // The shade under the bar lets taps through.
    Rectangle {
        width: parent.width
        height: StyleTheme.w(80)
        gradient: Gradient {
            GradientStop { position: 0; color: "#99000000" }
            GradientStop { position: 1; color: "#00000000" }
        }
    }
    Item {
        y: StyleTheme.topHeight
        x: StyleTheme.margin
        width: parent.width - 2 * StyleTheme.margin
        height: StyleTheme.navHegiht
        Item {
            objectName: "previewClose"
            width: StyleTheme.w(40); height: parent.height
            LocalPNG {
                anchors.verticalCenter: parent.verticalCenter
                width: StyleTheme.w(14); height: width
                name: "ko_close_n"
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: page.close()
            }
        }
        Text {
            objectName: "previewCounter"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: page.resources.length > 0
            text: (page.currentPosition + 1) + " / " + page.resources.length
            color: "white"
            font.pixelSize: StyleTheme.sp(12)
        }
    }
}
