import QtQuick
import Vexa

// A navigation bar: a top spacer, then a 44-unit bar padded 13 units with the leading view,
// the title and a 20-unit block at the right end (Utils.createNav).
Column {
    id: nav
    property Component leading
    property string title: ""
    property color barColor: StyleTheme.navColor
    property Component rightView
    width: parent ? parent.width : implicitWidth

    Rectangle {
        width: nav.width
        height: StyleTheme.topHeight
        color: nav.barColor
    }
    Rectangle {
        width: nav.width
        height: StyleTheme.navHegiht
        color: nav.barColor

        Row {
            anchors.fill: parent
            anchors.leftMargin: StyleTheme.margin
            anchors.rightMargin: StyleTheme.margin
            spacing: 0
            Loader {
                id: leadingLoader
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: nav.leading
            }
            StyledText {
                objectName: "navTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - leadingLoader.width - rightLoader.width - StyleTheme.w(10)
                textStyle: "nav_title_font"
                text: nav.title
            }
            Item { width: StyleTheme.w(10); height: 1 }
            Loader {
                id: rightLoader
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: nav.rightView || emptyBlock
            }
        }
    }
    Component {
        id: emptyBlock
        Item { width: StyleTheme.w(20); height: StyleTheme.w(20) }
    }
}
