# The series page, drawn in the article page's frame; included by src/ui/CMakeLists.txt.
target_sources(vexa_ui PRIVATE
    home/series/home_series_state.cpp home/series/home_series_state.h
)
qt_target_qml_sources(vexa_ui QML_FILES
    home/series/EpisodeTile.qml
    home/series/HomeSeriesPage.qml
    home/series/SeriesEpisodes.qml
)
target_include_directories(vexa_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/home/series)
