# The post page, its comment rows and their replies sheet; included by src/ui/CMakeLists.txt.
target_sources(vexa_ui PRIVATE
    community/post/home_topic_detail_state.cpp community/post/home_topic_detail_state.h
    community/post/post_comment_row_state.cpp community/post/post_comment_row_state.h
    community/post/post_reply_sheet_state.cpp community/post/post_reply_sheet_state.h
)
qt_target_qml_sources(vexa_ui QML_FILES
    community/post/CommunityCommentsPage.qml
    community/post/CommunityPostReviewSecond.qml
    community/post/HomeTopicDetailPage.qml
    community/post/PostCommentMedia.qml
    community/post/PostHeader.qml
    community/post/PostSideColumn.qml
    community/post/PostTitleBar.qml
)
# Qt 6.4's generated type registrations include each QML_ELEMENT header by its bare file name.
target_include_directories(vexa_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/community/post)
