# The markdown body editor with its toolbar; included by src/ui/CMakeLists.txt.
target_sources(vexa_ui PRIVATE
    markdown/markdown_tool_state.cpp markdown/markdown_tool_state.h
)
qt_target_qml_sources(vexa_ui QML_FILES
    markdown/MarkDownToolView.qml
    markdown/MarkDownToolCell.qml
)
target_include_directories(vexa_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/markdown)
