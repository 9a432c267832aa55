import QtQuick
import QtQuick.Controls.Basic
import Vexa

// The base of every ordinary page: the back bar (shown when the page is not the first of its
// stack), the title, the page body and an optional background view. Pages put their content
// inside and use setAppTitle(), finish(), onCreate and onDestroy.
Item {
    id: page
    property string title: ""
    property string backIcon: "ko_nav_back"
    property color backgroundColor: StyleTheme.bgColor
    property color barColor: StyleTheme.navColor
    property color lineColor: "transparent"
    property Component rightView
    property Component backGroundView
    property Component appbar: defaultAppbar
    property string routeName: ""
    // Set by the stack: a page opened over another one has a back bar.
    readonly property bool canGoBack: StackView.index > 0
    // Closed while another page covered it (finishIfTop): going back passes it by.
    property bool closed: false
    default property alias pageBody: body.data

    // The page's hooks: onCreate when it is made, onDispose when it goes away.
    signal create()
    signal dispose()

    // The bar's title, line colour and right view; the bar turns transparent over the page.
    function setAppTitle(newTitle, newLineColor, newRightView) {
        title = newTitle || ""
        lineColor = newLineColor === undefined ? StyleTheme.gray245Color : newLineColor
        rightView = newRightView || null
        barColor = "transparent"
    }
    function finish() { GoSplitRouters.splitPopView() }
    // Whether the page may close on a back action now. A page holding unsaved work answers
    // false, asks the user, and closes itself (finish()) once they decided.
    function canLeave() { return true }
    // The back actions: the back arrow, Escape and the mouse's back button (through the shell).
    function goBack() {
        if (canLeave())
            finish()
    }
    // For a page that closes itself later (after a request, a toast): on top it leaves at once;
    // covered by another page it never takes that page, and is closed instead, so that going
    // back from the page above passes it by.
    function finishIfTop() {
        if (!StackView.view || StackView.index === StackView.view.depth - 1)
            finish()
        else
            closed = true
    }

    Component.onCompleted: page.create()
    Component.onDestruction: page.dispose()

    Rectangle {
        anchors.fill: parent
        color: page.backgroundColor
    }
    Loader {
        anchors.fill: parent
        sourceComponent: page.backGroundView
    }
    Column {
        anchors.fill: parent
        Loader {
            id: bar
            width: parent.width
            sourceComponent: page.canGoBack ? page.appbar : null
        }
        Item {
            id: body
            width: parent.width
            height: parent.height - bar.height
        }
    }

    Component {
        id: defaultAppbar
        Column {
            width: page.width
            NavBar {
                title: page.title
                barColor: page.barColor
                rightView: page.rightView
                leading: Component {
                    BackArrow {
                        icon: page.backIcon
                        onTapped: page.goBack()
                    }
                }
            }
            Rectangle {
                width: parent.width
                height: 1
                color: page.lineColor
            }
        }
    }
}
