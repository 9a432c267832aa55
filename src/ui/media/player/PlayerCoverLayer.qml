import QtQuick
import Vexa

// The poster behind the loading, end and failure signs: the cover fitted and centred under a
// 45 % black veil, with the sign on top.
Item {
    id: layer
    property string cover: ""
    default property alias content: sign.data

    NetImageTool {
        id: poster
        anchors.centerIn: parent
        width: parent.width
        height: cover === "" ? parent.height : implicitHeight
        // The tool fits the width only; a tall poster is scaled down to fit the height too.
        scale: Math.min(1, parent.height / Math.max(1, height))
        address: layer.cover
        fit: "contain"
    }
    Rectangle {
        anchors.fill: parent
        color: "#73000000"
    }
    Item {
        id: sign
        anchors.fill: parent
    }
}
