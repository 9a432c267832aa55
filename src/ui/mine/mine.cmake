# The user center: login, the account edits, the mine tab and its settings; included by
# src/ui/CMakeLists.txt.
target_sources(vexa_ui PRIVATE
    mine/account_input.cpp mine/account_input.h
    mine/account_session.cpp mine/account_session.h
    mine/mine_login_state.cpp mine/mine_login_state.h
    mine/mine_set_state.cpp mine/mine_set_state.h
    mine/mine_state.cpp mine/mine_state.h
    mine/mine_update_state.cpp mine/mine_update_state.h
)
qt_target_qml_sources(vexa_ui QML_FILES
    mine/AccountField.qml
    mine/MineAdverts.qml
    mine/MineCards.qml
    mine/MineEntryGrid.qml
    mine/MineHead.qml
    mine/MineLoginPage.qml
    mine/MinePage.qml
    mine/MineSetPage.qml
    mine/MineSetRow.qml
    mine/MineUpdatePage.qml
)
# Qt 6.4's generated type registrations include each QML_ELEMENT header by its bare file name.
target_include_directories(vexa_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/mine)
