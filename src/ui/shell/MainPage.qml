import QtQuick
import Vexa

// The desktop rail: five entries, vertically centred, 30 units apart, on a light grey column.
Rectangle {
    id: rail
    objectName: "mainPage"
    property var tabs: []
    property int selectedTab: 0
    signal tabChosen(int index)
    color: StyleTheme.gray246Color

    Column {
        anchors.centerIn: parent
        spacing: StyleTheme.w(30)
        Repeater {
            model: rail.tabs
            Item {
                id: entry
                objectName: "railEntry" + index
                readonly property bool selected: index === rail.selectedTab
                width: rail.width
                height: entryColumn.implicitHeight
                Column {
                    id: entryColumn
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: StyleTheme.w(4)
                    LocalPNG {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: StyleTheme.w(28); height: StyleTheme.w(27)
                        name: entry.selected ? modelData.icon_sel : modelData.icon
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData.title
                        font.pixelSize: StyleTheme.sp(12)
                        font.weight: Font.Medium
                        color: entry.selected ? StyleTheme.red246Color : StyleTheme.black31Color
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -StyleTheme.w(8)
                    cursorShape: Qt.PointingHandCursor
                    onClicked: rail.tabChosen(index)
                }
            }
        }
    }
}
