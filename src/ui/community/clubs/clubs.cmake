# Club subscriptions: the subscription sheet and the join that post views share; included by
# src/ui/CMakeLists.txt.
target_sources(vexa_ui PRIVATE
    community/clubs/alert_subscript_state.cpp community/clubs/alert_subscript_state.h
    community/clubs/club_join.cpp community/clubs/club_join.h
)
qt_target_qml_sources(vexa_ui QML_FILES
    community/clubs/AlertSubscript.qml
)
# Qt 6.4's generated type registrations include each QML_ELEMENT header by its bare file name.
target_include_directories(vexa_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/community/clubs)
