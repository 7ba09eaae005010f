# Sources are collected by folder. Everything that needs QtWidgets (screens, views, the window
# navigator, the route page factory) lives under src/presentation and goes into academy_ui, except
# the state holders in the cubit/ folders beside their screens; those and the rest (records,
# repositories, the HTTP gateway, the store, route data) go into academy_core, which never sees a
# Widgets header.
file(GLOB_RECURSE ACADEMY_ALL_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
list(REMOVE_ITEM ACADEMY_ALL_SOURCES ${CMAKE_SOURCE_DIR}/src/main.cpp)

set(ACADEMY_UI_SOURCES ${ACADEMY_ALL_SOURCES})
list(FILTER ACADEMY_UI_SOURCES INCLUDE REGEX "/src/presentation/")
list(FILTER ACADEMY_UI_SOURCES EXCLUDE REGEX "/cubit/")
set(ACADEMY_CORE_SOURCES ${ACADEMY_ALL_SOURCES})
list(REMOVE_ITEM ACADEMY_CORE_SOURCES ${ACADEMY_UI_SOURCES})

add_library(academy_core STATIC ${ACADEMY_CORE_SOURCES})
target_include_directories(academy_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(academy_core PUBLIC ACADEMY_BUILD_NUMBER=1)
target_link_libraries(academy_core PUBLIC Qt6::Core Qt6::Gui Qt6::Network QCoro6::Core QCoro6::Network
                                          nlohmann_json::nlohmann_json PRIVATE OpenSSL::Crypto)
target_precompile_headers(academy_core PRIVATE
  <QObject> <QString> <QStringList> <QVariant> <QUrl> <QByteArray> <QHash> <QList> <QPointer>
  <QNetworkAccessManager> <QNetworkReply> <QLoggingCategory>
  <QCoro/QCoroTask> <QCoro/QCoroNetworkReply> <nlohmann/json.hpp>
  <any> <functional> <memory> <optional> <vector>)
if(WIN32)
  target_link_libraries(academy_core PRIVATE crypt32 advapi32)
endif()

qt_add_resources(ACADEMY_RESOURCES ${CMAKE_SOURCE_DIR}/assets/assets.qrc)
add_library(academy_ui STATIC ${ACADEMY_UI_SOURCES} ${ACADEMY_RESOURCES})
target_link_libraries(academy_ui PUBLIC academy_core Qt6::Widgets Qt6::Svg Qt6::SvgWidgets Qt6::Concurrent
                                        PkgConfig::RLOTTIE)
target_precompile_headers(academy_ui PRIVATE
  <QObject> <QString> <QVariant> <QPointer> <QLoggingCategory> <QCoro/QCoroTask> <nlohmann/json.hpp>
  <QWidget> <QLabel> <QBoxLayout> <QPainter> <QPushButton> <QScrollArea> <QTimer>
  <any> <functional> <memory> <optional> <vector>)
