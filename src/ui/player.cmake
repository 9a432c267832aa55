# The video player page and its parts; included by src/ui/CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS OpenGL)
pkg_check_modules(MPV REQUIRED IMPORTED_TARGET mpv)

target_sources(vexa_ui PRIVATE
    home/command_state.cpp home/command_state.h
    home/mpv_gl_renderer.cpp home/mpv_gl_renderer.h
    home/mpv_handle.cpp home/mpv_handle.h
    home/mpv_player.cpp home/mpv_player.h
    home/mpv_render_context.cpp home/mpv_render_context.h
    home/mpv_software_node.cpp home/mpv_software_node.h
    home/mpv_video_output.cpp home/mpv_video_output.h
)
qt_target_qml_sources(vexa_ui QML_FILES
    home/CommandController.qml
    home/HomePlayerPage.qml
    home/PlayerControlLayer.qml
    home/PlayerCoverLayer.qml
    home/PlayerIcon.qml
    home/PlayerSeekRow.qml
    home/PlayerSpeedMenu.qml
    home/PlayerSpinner.qml
    home/ShortVLCPlayer.qml
)
target_include_directories(vexa_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/home)
target_link_libraries(vexa_ui PUBLIC PkgConfig::MPV Qt6::OpenGL)
