import QtQuick
import Vexa

// A block of text runs: a paragraph, a heading, a list item or preformatted code, indented by
// the block quotes around it. The rich text holds only the runs' looks and web anchors; every
// character of the body is escaped.
Item {
    id: block_
    property var block
    property var body
    readonly property string kind: block ? block.kind : "paragraph"
    readonly property int quoteLevel: block ? block.quoteLevel : 0
    readonly property int listDepth: kind === "listItem" ? block.level : 0
    readonly property real quoteIndent: quoteLevel * StyleTheme.w(12)
    readonly property real listIndent: listDepth * StyleTheme.w(18)
    readonly property var headingSizes: [24, 22, 20, 18, 16, 15]
    implicitHeight: (kind === "code" ? codeBox.height : text.height) + StyleTheme.w(kind === "heading" ? 10 : 6)

    Repeater {
        model: block_.quoteLevel
        Rectangle {
            required property int index
            x: index * StyleTheme.w(12)
            width: StyleTheme.w(3)
            height: block_.height
            color: StyleTheme.gray204Color
        }
    }
    Text {
        objectName: "htmlListMarker"
        visible: block_.kind === "listItem" && block_.block.marker !== ""
        x: block_.quoteIndent + block_.listIndent - width - StyleTheme.w(5)
        y: text.y
        text: block_.block ? block_.block.marker : ""
        font: text.font
        color: text.color
        lineHeight: text.lineHeight
        lineHeightMode: text.lineHeightMode
    }
    Rectangle {
        id: codeBox
        visible: block_.kind === "code"
        x: block_.quoteIndent
        width: parent.width - x
        height: text.height + StyleTheme.w(12)
        radius: StyleTheme.w(3)
        color: StyleTheme.gray245Color
    }
    Text {
        id: text
        objectName: "htmlText"
        x: block_.quoteIndent + block_.listIndent + (block_.kind === "code" ? StyleTheme.w(6) : 0)
        y: block_.kind === "code" ? StyleTheme.w(6) : 0
        width: parent.width - x - (block_.kind === "code" ? StyleTheme.w(6) : 0)
        // Rich text leaves the fixed line height out of its implicit height, and the block
        // under it would cover the lines' lower part.
        height: contentHeight
        textFormat: Text.RichText
        text: block_.block ? block_.block.html : ""
        wrapMode: block_.kind === "code" ? Text.WrapAnywhere : Text.Wrap
        color: StyleTheme.black31Color
        linkColor: StyleTheme.blue25Color
        font.pixelSize: StyleTheme.sp(block_.kind === "heading" ? block_.headingSizes[Math.max(0, Math.min(5, block_.block.level - 1))]
                                    : block_.kind === "code" ? 14 : 16)
        font.weight: block_.kind === "heading" ? Font.DemiBold : Font.Normal
        font.family: block_.kind === "code" ? "monospace" : Qt.application.font.family
        // Lines are 1.8 times the font size (code 1.4), whatever the font's own line spacing,
        // unless the body sets one height for all its lines.
        lineHeight: Math.round(block_.body && block_.body.lineHeightRem > 0
                               ? StyleTheme.sp(16) * block_.body.lineHeightRem
                               : font.pixelSize * (block_.kind === "code" ? 1.4 : 1.8))
        lineHeightMode: Text.FixedHeight
        onLinkActivated: link => block_.body.openLink(link)

        HoverHandler {
            cursorShape: text.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }
}
