import QtQuick
import Vexa

// The confirmation dialog: darkened backdrop (38 %), a light grey box that slides up, grows
// and fades in over 300 ms; title "wxts", the body, and the button row. Only its buttons close
// it: neither the backdrop nor the back action does. Escape is its cancel button, when it has one;
// a lasting dialog, whose one button is not to be the only way out, closes on Escape unconfirmed.
// The body is a text (small and grey), a paragraph of styled spans (Utils.paragraph) or a
// Component.
OverlayView {
    id: dialog
    objectName: "showDialog"
    readonly property bool hasCancel: (spec.cancelTxt || "") !== ""
    onEscapePressed: if (hasCancel || lasting) dismiss(false)
    // Enter answers as the confirm button, unless the body is a component of its own, which may
    // hold a field that takes the key.
    takesEnter: typeof spec.content === "string" || Array.isArray(spec.content)
    onEnterPressed: dismiss(true)

    Rectangle {
        anchors.fill: parent
        color: "#61000000"
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }

    Rectangle {
        id: box
        objectName: "dialogBox"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.max(parent.width - 2 * StyleTheme.w(400), StyleTheme.w(260))
        height: body.implicitHeight + 2 * StyleTheme.w(20)
        y: (parent.height - height) / 2 + slide * height * 0.8
        radius: StyleTheme.w(5)
        color: StyleTheme.gray242Color
        property real slide: 1
        opacity: 0
        scale: 0.3
        Component.onCompleted: appear.start()

        ParallelAnimation {
            id: appear
            NumberAnimation { target: box; property: "slide"; to: 0; duration: 300; easing.type: Easing.OutCubic }
            NumberAnimation { target: box; property: "scale"; to: 1; duration: 300; easing.type: Easing.OutCubic }
            NumberAnimation { target: box; property: "opacity"; to: 1; duration: 300; easing.type: Easing.OutCubic }
        }

        Column {
            id: body
            x: StyleTheme.w(20)
            y: StyleTheme.w(20)
            width: box.width - 2 * StyleTheme.w(20)
            spacing: StyleTheme.w(15)

            Text {
                width: parent.width
                text: Utils.txt("wxts")
                color: StyleTheme.black31Color
                font.pixelSize: StyleTheme.sp(15)
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Loader {
                id: content
                width: parent.width
                sourceComponent: typeof dialog.spec.content === "string" ? textBody
                                 : Array.isArray(dialog.spec.content) ? spansBody : dialog.spec.content
            }
            Row {
                objectName: "dialogButtons"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: StyleTheme.w(30)

                DialogButton {
                    objectName: "dialogCancel"
                    visible: dialog.hasCancel
                    text: dialog.spec.cancelTxt || ""
                    fill: Qt.rgba(0.2, 0.2, 0.2, 0.12)
                    textColor: StyleTheme.gray102Color
                    onClicked: dialog.dismiss(false)
                }
                DialogButton {
                    objectName: "dialogConfirm"
                    text: dialog.spec.confirmTxt || "确定"
                    fill: StyleTheme.red246Color
                    textColor: "#FFFAFAFA"
                    onClicked: dialog.dismiss(true)
                }
            }
        }
    }

    Component {
        id: textBody
        Text {
            text: dialog.spec.content
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: StyleTheme.gray153Color
            font.pixelSize: StyleTheme.sp(13)
        }
    }
    Component {
        id: spansBody
        Text {
            function escaped(text) {
                return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                                   .replace(/\n/g, "<br>")
            }
            text: dialog.spec.content.map(span => "<span style=\"font-size:" + StyleTheme.sp(span.size) + "px; color:"
                                                  + span.color + "\">" + escaped(span.text) + "</span>").join("")
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
