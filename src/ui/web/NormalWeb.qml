import QtQuick
import QtWebEngine
import Vexa

// The web page of the "web" route. A web address is shown inside the program, the bar taking
// the page's title; any other address goes to the system through Utils.openURL, which opens
// only web and mail addresses. The browser starts only when such a page opens.
BaseWidgetState {
    id: page
    objectName: "normalWeb"
    property string url: ""
    readonly property string address: webState.addressOf(url)
    readonly property bool inside: webState.showsInside(address)

    Component.onCompleted: {
        if (address !== "" && !inside)
            Utils.openURL(address)
    }

    NormalWebState {
        id: webState
        objectName: "normalWebState"
    }

    Loader {
        id: web
        anchors.fill: parent
        active: page.inside
        sourceComponent: WebEngineView {
            id: view
            objectName: "webView"
            settings.javascriptEnabled: true
            settings.playbackRequiresUserGesture: true

            Component.onCompleted: {
                // The channels have to be in place before the first document is made.
                userScripts.collection = [{
                    name: "channels",
                    sourceCode: webState.channelScript,
                    injectionPoint: WebEngineScript.DocumentCreation,
                    worldId: WebEngineScript.MainWorld
                }]
                url = page.address
            }
            onLoadingChanged: (request) => {
                if (request.status === WebEngineView.LoadSucceededStatus)
                    runJavaScript("document.title", (title) => page.setAppTitle(String(title ?? "").replace(/"/g, "")))
            }
            // Channel lines are taken; the page's other console output is nobody's business.
            onJavaScriptConsoleMessage: (level, message) => webState.takeConsoleMessage(message)
            onNavigationRequested: (request) => {
                if (webState.showsInside(request.url, request.isMainFrame))
                    return
                request.reject()
                if (request.isMainFrame && request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation)
                    Utils.openURL(request.url)
            }
            // A link meant for a new window opens here: the page is the program's only window.
            onNewWindowRequested: (request) => {
                if (webState.showsInside(request.requestedUrl))
                    view.url = request.requestedUrl
                else if (request.userInitiated)
                    Utils.openURL(request.requestedUrl)
            }
        }
    }
    Rectangle {
        objectName: "webProgress"
        visible: web.item !== null && web.item.loading
        height: StyleTheme.w(2)
        width: parent.width * (web.item ? web.item.loadProgress : 0) / 100
        color: StyleTheme.red246Color
    }
    LoadStatusNoData {
        anchors.fill: parent
        visible: page.address === ""
    }
    // An address handed to the system stays readable here.
    Text {
        anchors.centerIn: parent
        visible: page.address !== "" && !page.inside
        width: parent.width * 0.6
        wrapMode: Text.WrapAnywhere
        horizontalAlignment: Text.AlignHCenter
        text: page.address
        textFormat: Text.PlainText
        font.pixelSize: StyleTheme.sp(13)
        color: StyleTheme.gray153Color
    }
}
