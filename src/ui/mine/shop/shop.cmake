# The VIP and gold purchase pages and the payment sheet they share; included by
# src/ui/CMakeLists.txt.
target_sources(vexa_ui PRIVATE
    mine/shop/nvideourl_minxin.cpp mine/shop/nvideourl_minxin.h
    mine/shop/pay_alert_state.cpp mine/shop/pay_alert_state.h
    mine/shop/shop_state.cpp mine/shop/shop_state.h
)
qt_target_qml_sources(vexa_ui QML_FILES
    mine/shop/MineGoldCenterPage.qml
    mine/shop/MineVIPCenterPage.qml
    mine/shop/PayAlertSheet.qml
    mine/shop/ShopFrame.qml
    mine/shop/ShopGoldBox.qml
    mine/shop/ShopGuestBanner.qml
    mine/shop/ShopProductCard.qml
    mine/shop/ShopRecordLink.qml
)
# Qt 6.4's generated type registrations include each QML_ELEMENT header by its bare file name.
target_include_directories(vexa_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/mine/shop)
