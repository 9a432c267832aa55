import QtQuick
import Vexa

// The pull-down header of the non-Windows frame: a red spinner with room above and below.
Item {
    height: StyleTheme.w(80)
    width: parent ? parent.width : 0
    Spinner {
        anchors.centerIn: parent
        width: StyleTheme.w(20); height: width
    }
}
