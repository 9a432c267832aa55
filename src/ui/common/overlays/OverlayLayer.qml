import QtQuick
import Vexa

// The layer above all pages that holds notices, loading overlays and dialogs; several can be
// open at once. Pages and C++ states ask for them through Utils.
Item {
    id: layer
    anchors.fill: parent
    z: 1000

    readonly property int openCount: views.children.length
    // A modal view is open: the window's back actions belong to it.
    readonly property bool modalOpen: topModal() !== null

    // The most recently opened modal view still showing, or null.
    function topModal() {
        for (let i = views.children.length - 1; i >= 0; --i) {
            const view = views.children[i]
            if (view.modal && !view.finished)
                return view
        }
        return null
    }
    // The topmost modal view takes Enter.
    readonly property bool takesEnter: {
        const view = topModal()
        return view !== null && view.takesEnter
    }
    function handleEnter() {
        const view = topModal()
        if (view !== null && view.takesEnter)
            view.enterPressed()
    }
    // Hands Escape to the topmost modal view; false when none is open, so the key goes back a page.
    function handleEscape() {
        const view = topModal()
        if (view === null)
            return false
        view.escapePressed()
        return true
    }

    function viewComponent(kind) {
        switch (kind) {
        case "text": return noticeComponent
        case "gif": return gifComponent
        case "dialog": return dialogComponent
        case "sloading": return sLoadingComponent
        case "activity": return activityComponent
        case "update": return updateComponent
        case "announce": return announceComponent
        case "upload": return uploadComponent
        case "sheet": return sheetComponent
        }
        return null
    }

    Connections {
        target: Utils
        function onOverlayRequested(spec) {
            const component = layer.viewComponent(spec.kind)
            if (component)
                component.createObject(views, { spec: spec })
        }
        function onOverlayCloseRequested(id) {
            for (let i = 0; i < views.children.length; ++i) {
                if (views.children[i].spec.id === id)
                    views.children[i].dismiss(false)
            }
        }
        function onAllOverlaysCloseRequested() {
            for (let i = views.children.length - 1; i >= 0; --i) {
                if (!views.children[i].lasting)
                    views.children[i].dismiss(false)
            }
        }
    }

    Item {
        id: views
        anchors.fill: parent
    }

    Component {
        id: noticeComponent
        NoticeToast {}
    }
    Component {
        id: gifComponent
        LoadingOverlay {}
    }
    Component {
        id: dialogComponent
        ShowDialog {}
    }
    Component {
        id: activityComponent
        ActivityAlert {}
    }
    Component {
        id: updateComponent
        UpdateAlert {}
    }
    Component {
        id: announceComponent
        AnnounceAlert {}
    }
    Component {
        id: uploadComponent
        XFileProgressOverlay {}
    }
    Component {
        id: sheetComponent
        BottomSheet {}
    }
    Component {
        id: sLoadingComponent
        LoadingOverlay { backdropOpacity: 0.45; tipColor: StyleTheme.gray153Color }
    }
}
