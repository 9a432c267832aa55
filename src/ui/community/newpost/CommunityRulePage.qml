import QtQuick
import QtQuick.Controls.Basic
import Vexa

// The community rules (route "communityrulepage"): the configured rules and the button that
// records they were read, which takes the rule notice off the feeds, and closes the page.
BaseWidgetState {
    id: page
    objectName: "rulePage"

    onCreate: setAppTitle(Utils.txt("qydfbgz"))

    CommunityRuleState {
        id: rules
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + StyleTheme.w(30)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: column
            x: StyleTheme.w(220)
            y: StyleTheme.w(30)
            width: parent.width - 2 * x
            Text {
                objectName: "ruleText"
                width: parent.width
                text: rules.rule
                color: StyleTheme.gray102Color
                font.pixelSize: StyleTheme.sp(14)
                lineHeight: 1.4
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Item { width: 1; height: StyleTheme.w(100) }
            GradientTag {
                objectName: "ruleConfirm"
                width: parent.width
                height: StyleTheme.w(40)
                radius: StyleTheme.w(3)
                fontUnits: 14
                text: Utils.txt("ddxctl")
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        rules.confirm()
                        page.finishIfTop()
                    }
                }
            }
        }
    }
}
