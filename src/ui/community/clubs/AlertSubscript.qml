import QtQuick
import Vexa

// The club subscription sheet (Utils.showAlertSubscript): the author's periods with their
// prices, the balance, and one button that pays or sends the user to buy coins.
Item {
    id: sheet
    objectName: "alertSubscript"
    property var user: ({})
    property int sheetId: 0
    signal closeRequested()

    AlertSubscriptState {
        id: subscript
        objectName: "alertSubscriptState"
        user: sheet.user
        sheetId: sheet.sheetId
        onCloseRequested: sheet.closeRequested()
    }

    // The sheet is as high as its content.
    readonly property real sheetHeight: sheetContent.contentHeight

    // Scrolls when the window is too low for the whole sheet.
    Flickable {
        id: sheetContent
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + StyleTheme.w(30)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: StyleTheme.w(20)
            width: sheet.width - 2 * StyleTheme.w(20)

            Item {
                width: parent.width
                height: StyleTheme.w(54)
                Text {
                    objectName: "subscriptTitle"
                    anchors.centerIn: parent
                    text: Utils.txt("dyueff")
                    color: StyleTheme.black31Color
                    font.pixelSize: StyleTheme.sp(18)
                }
                LocalPNG {
                    objectName: "subscriptClose"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "ko_close_gray_n"
                    width: StyleTheme.w(14); height: width
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -StyleTheme.w(12)
                        onClicked: sheet.closeRequested()
                    }
                }
            }

            Text {
                objectName: "subscriptDescription"
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.StyledText
                font.pixelSize: StyleTheme.sp(13)
                color: StyleTheme.gray153Color
                lineHeight: 1.3
                // Both parts are texts of the table and a number: nothing here comes from outside.
                text: Utils.txt("dyuedesc") + " <font color=\"" + StyleTheme.red246Color + "\">"
                      + subscript.balanceText + "</font>"
            }

            Item { width: 1; height: StyleTheme.w(20) }

            Column {
                width: parent.width
                spacing: StyleTheme.w(25)
                Repeater {
                    model: subscript.options
                    delegate: Item {
                        id: option
                        objectName: "subscriptOption"
                        required property var modelData
                        required property int index
                        readonly property bool chosen: subscript.selected === index
                        width: parent.width
                        height: StyleTheme.w(20)
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: option.modelData.title
                            color: StyleTheme.black31Color
                            font.pixelSize: StyleTheme.sp(15)
                        }
                        Text {
                            objectName: "subscriptPrice"
                            anchors.right: check.left
                            anchors.rightMargin: StyleTheme.w(12)
                            anchors.verticalCenter: parent.verticalCenter
                            text: option.modelData.price + Utils.txt("jinb")
                            color: option.chosen ? StyleTheme.red246Color : StyleTheme.black31Color
                            font.pixelSize: StyleTheme.sp(15)
                        }
                        LocalPNG {
                            id: check
                            objectName: "subscriptCheck"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            name: option.chosen ? "ko_check_circle_h" : "ko_check_circle_n"
                            width: StyleTheme.w(18); height: width
                        }
                        MouseArea {
                            anchors.fill: parent
                            anchors.topMargin: -StyleTheme.w(10)
                            anchors.bottomMargin: -StyleTheme.w(10)
                            onClicked: subscript.selected = option.index
                        }
                    }
                }
            }

            // The last option keeps its 25 below like the others, then the 10 before the button.
            Item { width: 1; height: StyleTheme.w(25) + StyleTheme.w(10) }

            GradientTag {
                objectName: "subscriptButton"
                width: parent.width
                height: StyleTheme.w(40)
                radius: height / 2
                fontUnits: 14
                text: subscript.buttonText
                MouseArea {
                    anchors.fill: parent
                    onClicked: subscript.press()
                }
            }
        }
    }
}
