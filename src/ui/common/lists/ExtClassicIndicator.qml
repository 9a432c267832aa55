import QtQuick
import Vexa

// The Windows frame's header and footer: an icon and a state text, centred.
Item {
    id: indicator
    property bool isFooter: false
    // "pulling", "armed", "running", "success", "failure", "noMore", "idle"
    property string status: "pulling"
    width: parent ? parent.width : 0

    readonly property string stateText: {
        if (status === "noMore") return isFooter ? "-----我是有底线的-----" : ""
        if (status === "armed") return "释放刷新"
        if (status === "running") return "加载中"
        if (status === "success") return "成功"
        if (status === "failure") return "失败"
        return isFooter ? "上拉刷新" : "下拉刷新"
    }

    Row {
        anchors.centerIn: parent
        spacing: StyleTheme.w(5)
        Item {
            width: StyleTheme.w(24); height: StyleTheme.w(24)
            visible: indicator.status !== "noMore"
            anchors.verticalCenter: parent.verticalCenter
            Spinner {
                anchors.centerIn: parent
                visible: indicator.status === "running"
                width: StyleTheme.w(16); height: width
                strokeWidth: 1
                color: StyleTheme.gray153Color
            }
            Text {
                anchors.centerIn: parent
                visible: indicator.status !== "running"
                font.pixelSize: StyleTheme.sp(20)
                color: StyleTheme.gray153Color
                text: indicator.status === "success" ? "✓" : indicator.status === "failure" ? "⚠" : "↓"
                rotation: (indicator.status === "armed") !== indicator.isFooter ? 180 : 0
                Behavior on rotation { NumberAnimation { duration: 200 } }
            }
        }
        Text {
            objectName: "indicatorText"
            anchors.verticalCenter: parent.verticalCenter
            text: indicator.stateText
            font.pixelSize: StyleTheme.sp(14)
            color: StyleTheme.gray153Color
        }
    }
}
