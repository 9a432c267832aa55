import QtQuick
import Vexa

// Where a route without a page of its own leads.
BaseWidgetState {
    id: page
    objectName: "emptyPage"
    appbar: Component {
        NavBar {
            width: page.width
            title: Utils.txt("404ym")
            leading: Component {
                BackArrow {
                    areaWidth: StyleTheme.w(40)
                    onTapped: page.finish()
                }
            }
        }
    }

    Text {
        anchors.centerIn: parent
        text: "404 not found page, please click back"
        font.pixelSize: StyleTheme.sp(16)
        font.weight: Font.DemiBold
        color: StyleTheme.black31Color
    }
    MouseArea {
        anchors.fill: parent
        onClicked: page.finish()
    }
}
