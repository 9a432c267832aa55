# The article page and the HTML body it draws; included by src/ui/CMakeLists.txt.
target_sources(vexa_ui PRIVATE
    home/article/home_content_detail_state.cpp home/article/home_content_detail_state.h
    home/article/html_body_model.h
)
qt_target_qml_sources(vexa_ui QML_FILES
    home/article/ArticleActionBar.qml
    home/article/ArticleHeader.qml
    home/article/ArticlePromotedBar.qml
    home/article/ArticleRightColumn.qml
    home/article/CountBadge.qml
    home/article/HomeContentDetailPage.qml
    home/article/HtmlBody.qml
    home/article/HtmlChipsBlock.qml
    home/article/HtmlImageBlock.qml
    home/article/HtmlTextBlock.qml
    home/article/HtmlVideoBlock.qml
)
target_include_directories(vexa_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/home/article)
