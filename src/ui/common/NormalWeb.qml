import QtQuick
import Vexa

// A web page inside the program when the web engine is installed; otherwise the address
// opens in the system browser. The bar takes the page's title.
BaseWidgetState {
    id: page
    objectName: "normalWeb"
    property string url: ""
    readonly property string address: decodeURIComponent(url)
    property bool embedded: false

    Component.onCompleted: {
        if (address === "")
            return
        try {
            const view = Qt.createQmlObject(`
                import QtQuick
                import QtWebEngine
                WebEngineView {
                    anchors.fill: parent
                    settings.javascriptEnabled: true
                    settings.playbackRequiresUserGesture: true
                }`, webArea, "NormalWebView")
            view.loadingChanged.connect((request) => {
                if (request.status === WebEngineView.LoadSucceededStatus)
                    view.runJavaScript("document.title", (title) => page.setAppTitle(String(title).replace(/"/g, "")))
            })
            view.url = address
            embedded = true
        } catch (error) {
            Utils.openURL(address)
        }
    }

    Item {
        id: webArea
        anchors.fill: parent
    }
    LoadStatusNoData {
        anchors.fill: parent
        visible: page.address === ""
    }
    Text {
        anchors.centerIn: parent
        visible: page.address !== "" && !page.embedded
        width: parent.width * 0.6
        wrapMode: Text.WrapAnywhere
        horizontalAlignment: Text.AlignHCenter
        text: page.address
        font.pixelSize: StyleTheme.sp(13)
        color: StyleTheme.gray153Color
    }
}
