# The home tab: categories, the feed, its item and banner views; included by src/ui/CMakeLists.txt.
target_sources(vexa_ui PRIVATE
    home/home_content_state.cpp home/home_content_state.h
    home/home_state.cpp home/home_state.h
)
qt_target_qml_sources(vexa_ui QML_FILES
    home/BannerCarousel.qml
    home/BannerIndicator.qml
    home/BannerScaleSwiper.qml
    home/BannerSwiper.qml
    home/HomeContentPage.qml
    home/HomePage.qml
    home/MembersVeil.qml
    home/NavModuleUI.qml
    home/NewsModuleUI.qml
)
# Qt 6.4's generated type registrations include each QML_ELEMENT header by its bare file name.
target_include_directories(vexa_ui PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/home)
