import QtQuick
import Vexa

// A series: the article frame (titles, author line, tags, comments, actions, right column)
// with the series' poster, description and episode grid in place of the body, and the
// purchases of single episodes and of the whole series.
HomeContentDetailPage {
    id: seriesPage
    objectName: "seriesPage"
    stateType: Component { HomeSeriesState {} }
    subtitle: seriesPage.pageState.series.title || ""
    titleGap: StyleTheme.w(10)
    bodyGap: StyleTheme.w(15)
    bodySection: Component {
        SeriesEpisodes {
            seriesState: seriesPage.pageState
            // A tap while the comment box was open only closes it.
            tapAllowed: function() { return !seriesPage.closeBox() && Utils.unFocusNode() }
        }
    }
}
