# The comment row of articles and series; included by src/ui/CMakeLists.txt.
target_sources(vexa_ui PRIVATE
    home/comments/comment_box.cpp home/comments/comment_box.h
    home/comments/comment_row_state.cpp home/comments/comment_row_state.h
    home/comments/content_reply_sheet_state.cpp home/comments/content_reply_sheet_state.h
    home/comments/reply_sheet_state.cpp home/comments/reply_sheet_state.h
)
qt_target_qml_sources(vexa_ui QML_FILES
    home/comments/CommentChip.qml
    home/comments/CommunityReviewSecond.qml
    home/comments/GradientTag.qml
    home/comments/HomeCommentsPage.qml
    home/comments/ReplySheetFrame.qml
)
target_include_directories(vexa_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/home/comments)
