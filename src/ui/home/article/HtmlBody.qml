import QtQuick
import Vexa

// An HTML body (articles, posts, the editor's preview) drawn block by block from the model the
// core reads it into: runs of text with their looks and links, headings, lists, quotes, code,
// pictures, topic chips and video covers. Nothing of the body runs; a tap opens only web
// addresses (Utils.openURL), route records (Utils.openRoute), the picture viewer or the player.
Column {
    id: body
    property string html: ""
    property alias blocks: blocksModel
    readonly property bool reading: blocksModel.reading
    // Every tap in the body asks the page first (the comment box takes a tap to close itself).
    property var tapAllowed: function() { return Utils.unFocusNode() }
    // A video without an address (kept for club members): its notice above the cover, and what
    // its tap does; such videos are drawn only when this is given.
    property var lockedVideoTapped: null
    // One line height for every line, in root font sizes (16); 0 keeps each line at 1.8 times
    // its own font size.
    property real lineHeightRem: 0

    function openLink(address) {
        if (tapAllowed())
            Utils.openURL(address)
    }
    function openRouter(router) {
        if (!tapAllowed())
            return
        const record = blocksModel.routeRecord(router)
        if (record.url_str !== undefined)
            Utils.openRoute(record)
    }
    function openPicture(src) {
        if (tapAllowed())
            GoSplitRouters.prepJumpRoute("/homepreviewviewpage/"
                                         + Utils.encry(JSON.stringify(blocksModel.previewRecord(src))))
    }
    function openVideo(pic, src) {
        if (src === "" && typeof lockedVideoTapped === "function") {
            if (tapAllowed())
                lockedVideoTapped()
            return
        }
        if (tapAllowed())
            GoSplitRouters.prepJumpRoute("/homeplayerpage/" + encodeURIComponent(pic) + "/" + encodeURIComponent(src))
    }

    HtmlBodyModel {
        id: blocksModel
        html: body.html
    }

    Repeater {
        model: blocksModel
        delegate: Loader {
            id: slot
            // The row's roles as one object (kind, html, src, chips ...).
            readonly property var block: model
            width: body.width
            height: item ? item.implicitHeight : 0
            sourceComponent: {
                switch (block.kind) {
                case "image": return imageBlock
                case "chips": return chipsBlock
                case "video": return block.pic !== "" ? videoBlock : null
                case "rule": return ruleBlock
                default: return textBlock
                }
            }
            onLoaded: {
                item.block = Qt.binding(() => slot.block)
                item.body = body
            }
        }
    }

    Component { id: textBlock; HtmlTextBlock {} }
    Component { id: imageBlock; HtmlImageBlock {} }
    Component { id: chipsBlock; HtmlChipsBlock {} }
    Component { id: videoBlock; HtmlVideoBlock {} }
    Component {
        id: ruleBlock
        Item {
            property var block
            property var body
            height: StyleTheme.w(17)
            Rectangle { anchors.verticalCenter: parent.verticalCenter; width: parent.width; height: 1; color: StyleTheme.gray230Color }
        }
    }
}
