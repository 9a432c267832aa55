import QtQuick
import Vexa

// The carousels' page indicator: one 9 × 3 bar per slide, each with 5 units after it, red for
// the slide in view.
Row {
    id: indicator
    property int count: 0
    property int current: 0
    Repeater {
        model: indicator.count
        Item {
            width: StyleTheme.w(9 + 5)
            height: StyleTheme.w(3)
            Rectangle {
                objectName: "indicatorBar"
                width: StyleTheme.w(9)
                height: parent.height
                color: index === indicator.current ? StyleTheme.red246Color : StyleTheme.gray102Color
            }
        }
    }
}
