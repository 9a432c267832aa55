# The markdown body editor with its toolbar, and the article editor page; included by
# src/ui/CMakeLists.txt.
target_sources(vexa_ui PRIVATE
    markdown/markdown_tool_state.cpp markdown/markdown_tool_state.h
    markdown/editor_page_state.cpp markdown/editor_page_state.h
    markdown/home_editor_state.cpp markdown/home_editor_state.h
    markdown/markdown_video_flow.cpp markdown/markdown_video_flow.h
    markdown/draft_session.cpp markdown/draft_session.h
    markdown/editor_send.cpp markdown/editor_send.h
)
qt_target_qml_sources(vexa_ui QML_FILES
    markdown/MarkDownToolView.qml
    markdown/MarkDownToolCell.qml
    markdown/MarkDownLinkDialog.qml
    markdown/MarkDownVideoDialog.qml
    markdown/EditorDialog.qml
    markdown/DraftOfferDialog.qml
    markdown/DraftLeaveDialog.qml
    markdown/MarkDownBodyFlows.qml
    markdown/MarkDownPreviewDialog.qml
    markdown/EditorTitleField.qml
    markdown/EditorTextField.qml
    markdown/EditorBarButton.qml
    markdown/HomeEditorPage.qml
)
target_include_directories(vexa_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/markdown)
