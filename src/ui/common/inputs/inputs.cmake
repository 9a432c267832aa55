# The comment bars and the upload progress overlay; included by src/ui/CMakeLists.txt.
target_sources(vexa_ui PRIVATE
    common/inputs/input_bar_state.cpp common/inputs/input_bar_state.h
    common/inputs/input_photo_state.cpp common/inputs/input_photo_state.h
    common/inputs/photo_attachments.cpp common/inputs/photo_attachments.h
    common/inputs/xfile_upload_state.cpp common/inputs/xfile_upload_state.h
)
qt_target_qml_sources(vexa_ui QML_FILES
    common/inputs/InputContainer.qml
    common/inputs/InputFieldLink.qml
    common/inputs/InputPhotoContainer.qml
    common/inputs/ModeBox.qml
    common/inputs/XFileProgressOverlay.qml
    common/inputs/XFileProgressToast.qml
)
target_include_directories(vexa_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/common/inputs)
