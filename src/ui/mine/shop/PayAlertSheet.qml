import QtQuick
import Vexa

// The payment sheet (NVideoURLMinxin.showPayAlert): the amount, the product's pay ways with
// the chosen one checked, the submit button and the payment notes. It stays open after a
// submit; its close icon closes it.
Item {
    id: sheet
    objectName: "payAlertSheet"
    property var product: ({})
    property string notes: ""
    readonly property alias payState: payState
    signal closeRequested()

    PayAlertState {
        id: payState
        objectName: "payAlertState"
        product: sheet.product
    }

    // The sheet is as high as its content.
    readonly property real sheetHeight: sheetContent.contentHeight

    Flickable {
        id: sheetContent
        anchors.fill: parent
        contentHeight: column.height + StyleTheme.w(20)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: StyleTheme.w(15)
            width: parent.width - 2 * x

            Item {
                width: parent.width
                height: StyleTheme.w(50)
                Text {
                    anchors.centerIn: parent
                    text: Utils.txt("xzzf")
                    color: StyleTheme.black31Color
                    font.pixelSize: StyleTheme.sp(16)
                    font.bold: true
                }
                LocalPNG {
                    objectName: "payClose"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: StyleTheme.w(18)
                    height: width
                    name: "ko_close_gray_n"
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -StyleTheme.w(8)
                        cursorShape: Qt.PointingHandCursor
                        onClicked: sheet.closeRequested()
                    }
                }
            }
            Row {
                height: StyleTheme.w(30)
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Utils.txt("zfje") + " "
                    color: StyleTheme.black31Color
                    font.pixelSize: StyleTheme.sp(14)
                }
                Text {
                    objectName: "payAmount"
                    anchors.verticalCenter: parent.verticalCenter
                    text: payState.amountText
                    textFormat: Text.PlainText
                    color: StyleTheme.yellow206Color
                    font.pixelSize: StyleTheme.sp(14)
                }
            }
            Repeater {
                model: payState.payWays
                Item {
                    id: wayRow
                    objectName: "payWayRow"
                    required property var modelData
                    required property int index
                    readonly property bool chosen: index === payState.selectedIndex
                    width: column.width
                    height: StyleTheme.w(50)
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: StyleTheme.w(10)
                        LocalPNG {
                            objectName: "payWayIcon"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: wayRow.modelData.icon !== ""
                            width: StyleTheme.w(26)
                            height: width
                            name: wayRow.modelData.icon
                        }
                        Text {
                            objectName: "payWayName"
                            anchors.verticalCenter: parent.verticalCenter
                            text: wayRow.modelData.name
                            textFormat: Text.PlainText
                            color: "black"
                            font.pixelSize: StyleTheme.sp(15)
                        }
                    }
                    Rectangle {
                        objectName: "payWayCheck"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: StyleTheme.w(18)
                        height: width
                        radius: width / 2
                        color: wayRow.chosen ? StyleTheme.yellow206Color : "transparent"
                        border.width: wayRow.chosen ? 0 : Math.max(1, StyleTheme.w(1.5))
                        border.color: StyleTheme.gray153Color
                        Text {
                            anchors.centerIn: parent
                            visible: wayRow.chosen
                            text: "\u2713"
                            color: "white"
                            font.pixelSize: StyleTheme.sp(12)
                            font.bold: true
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: StyleTheme.gray245Color
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: payState.select(wayRow.index)
                    }
                }
            }
            Item { width: 1; height: StyleTheme.w(20) }
            ShopGoldBox {
                objectName: "paySubmit"
                width: parent.width
                height: StyleTheme.w(44)
                radius: height / 2
                opacity: payState.payWays.length > 0 ? 1 : 0.5
                tappable: true
                text: Utils.txt("tjao")
                onTapped: payState.submit()
            }
            Item { width: 1; height: StyleTheme.w(18) }
            Text {
                text: Utils.txt("zfxts")
                color: StyleTheme.black31Color
                font.pixelSize: StyleTheme.sp(14)
                font.bold: true
            }
            Item { width: 1; height: StyleTheme.w(6) }
            Text {
                objectName: "payNotes"
                width: parent.width
                text: sheet.notes
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 100
                color: StyleTheme.gray153Color
                font.pixelSize: StyleTheme.sp(12)
            }
        }
    }
}
