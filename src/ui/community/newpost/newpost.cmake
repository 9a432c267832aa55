# The new post page with its topic chooser, and the community rules page; included by
# src/ui/CMakeLists.txt.
target_sources(vexa_ui PRIVATE
    community/newpost/community_post_state.cpp community/newpost/community_post_state.h
    community/newpost/community_class_select_state.cpp community/newpost/community_class_select_state.h
    community/newpost/community_rule_state.cpp community/newpost/community_rule_state.h
)
qt_target_qml_sources(vexa_ui QML_FILES
    community/newpost/CommunityPostPage.qml
    community/newpost/CommunityClassSelectPage.qml
    community/newpost/CommunityRulePage.qml
)
# Qt 6.4's generated type registrations include each QML_ELEMENT header by its bare file name.
target_include_directories(vexa_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/community/newpost)
