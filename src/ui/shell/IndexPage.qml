import QtQuick
import Vexa

// The page that hosts the shell: the desktop split view with the rail, or the phone shell.
Item {
    id: index
    objectName: "indexPage"
    property int selectedTab: 0
    readonly property var tabs: [
        { title: Utils.txt("souye"), icon: "ko_tab_home", icon_sel: "ko_tab_home_h", page: "HomePage" },
        { title: Utils.txt("shequ"), icon: "ko_tab_community", icon_sel: "ko_tab_community_h", page: "CommunityPage" },
        { title: Utils.txt("fuli"), icon: "ko_tab_welfare", icon_sel: "ko_tab_welfare_h", page: "WelfarePage" },
        { title: Utils.txt("bangd"), icon: "ko_tab_past", icon_sel: "ko_tab_past_h", page: "PastPage" },
        { title: Utils.txt("apwd"), icon: "ko_tab_mine", icon_sel: "ko_tab_mine_h", page: "MinePage" }
    ]

    IndexState {
        id: state
        Component.onCompleted: start()
    }
    LoadStatusNetErrorWork {
        objectName: "indexError"
        anchors.fill: parent
        visible: state.error
        onTapped: state.start()
    }
    LoadStatusShowLoading {
        objectName: "indexLoading"
        anchors.fill: parent
        visible: !state.error && state.loading
        text: Utils.txt("sjcshz")
    }
    Loader {
        anchors.fill: parent
        active: !state.error && !state.loading
        sourceComponent: Utils.isPC ? desktopShell : phoneShell
    }
    Component {
        id: desktopShell
        DesktopShell { tabs: index.tabs }
    }
    Component {
        id: phoneShell
        PhoneShell { tabs: index.tabs }
    }
}
