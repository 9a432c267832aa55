# The video player page and its parts; included by src/ui/CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS OpenGL)
pkg_check_modules(MPV REQUIRED IMPORTED_TARGET mpv)

target_sources(vexa_ui PRIVATE
    media/player/command_state.cpp media/player/command_state.h
    media/player/mpv_gl_renderer.cpp media/player/mpv_gl_renderer.h
    media/player/mpv_handle.cpp media/player/mpv_handle.h
    media/player/mpv_player.cpp media/player/mpv_player.h
    media/player/mpv_render_context.cpp media/player/mpv_render_context.h
    media/player/mpv_software_node.cpp media/player/mpv_software_node.h
    media/player/mpv_video_output.cpp media/player/mpv_video_output.h
)
qt_target_qml_sources(vexa_ui QML_FILES
    media/player/CommandController.qml
    media/player/HomePlayerPage.qml
    media/player/PlayerControlLayer.qml
    media/player/PlayerCoverLayer.qml
    media/player/PlayerIcon.qml
    media/player/PlayerSeekRow.qml
    media/player/PlayerSpeedMenu.qml
    media/player/PlayerSpinner.qml
    media/player/ShortVLCPlayer.qml
)
target_link_libraries(vexa_ui PUBLIC PkgConfig::MPV Qt6::OpenGL)
