# The community tab: sections, sort orders, topics, the post item every post list draws and the
# user's own posts list; included by src/ui/CMakeLists.txt.
target_sources(vexa_ui PRIVATE
    community/feed/community_sections.cpp community/feed/community_sections.h
    community/feed/community_topic_state.cpp community/feed/community_topic_state.h
    community/feed/post_item.cpp community/feed/post_item.h
    community/feed/post_list_state.cpp community/feed/post_list_state.h
)
qt_target_qml_sources(vexa_ui QML_FILES
    community/feed/CommunityChildPage.qml
    community/feed/CommunityFollowPage.qml
    community/feed/CommunityPage.qml
    community/feed/CommunityRecomPage.qml
    community/feed/CommunityScribePage.qml
    community/feed/CommunityTopicDetailPage.qml
    community/feed/CommunityTypePage.qml
    community/feed/FeedHead.qml
    community/feed/PostListView.qml
    community/feed/PostModuleUI.qml
)
# Qt 6.4's generated type registrations include each QML_ELEMENT header by its bare file name.
target_include_directories(vexa_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/community/feed)
