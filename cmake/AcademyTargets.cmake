# Sources are collected by folder. Everything that needs QtWidgets (screens, views, the window
# navigator, the route page factory) lives under src/presentation and goes into academy_ui, except
# the state holders in the cubit/ folders beside their screens; those and the rest (records,
# repositories, the HTTP gateway, the store, route data) go into academy_core, which never sees a
# Widgets header: academy_core_only() puts a header ahead of Qt's that stops the build at the
# first Widgets include, and the tests of the core link no Widgets library.
file(GLOB_RECURSE ACADEMY_ALL_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
list(REMOVE_ITEM ACADEMY_ALL_SOURCES ${CMAKE_SOURCE_DIR}/src/main.cpp)

set(ACADEMY_UI_SOURCES ${ACADEMY_ALL_SOURCES})
list(FILTER ACADEMY_UI_SOURCES INCLUDE REGEX "/src/presentation/")
list(FILTER ACADEMY_UI_SOURCES EXCLUDE REGEX "/cubit/")
set(ACADEMY_CORE_SOURCES ${ACADEMY_ALL_SOURCES})
list(REMOVE_ITEM ACADEMY_CORE_SOURCES ${ACADEMY_UI_SOURCES})

# Updates: the Ed25519 public key that release packages are signed with (base64 of the raw 32
# bytes; `scripts/sign-update.sh keygen` makes a key pair), further hosts packages may come from,
# and whether the demo server's key is trusted for a feed on this machine. The demo key is public,
# so release builds leave it out.
set(ACADEMY_UPDATE_PUBLIC_KEY "" CACHE STRING "Ed25519 public key (base64) of release updates")
set(ACADEMY_UPDATE_DOWNLOAD_HOSTS "" CACHE STRING "Comma-separated hosts update packages may come from")
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(ACADEMY_TRUST_DEMO_DEFAULT OFF)
else()
  set(ACADEMY_TRUST_DEMO_DEFAULT ON)
endif()
option(ACADEMY_TRUST_DEMO_UPDATE_KEY "Trust the demo server's update key for a loopback feed"
       ${ACADEMY_TRUST_DEMO_DEFAULT})
# The public half of server/keys/demo-update-key.pem.
set(ACADEMY_DEMO_UPDATE_PUBLIC_KEY_VALUE "LcHFJ/XsloUyXi105Dp1HjzrDMWmiXWA2mJWLBUuARU=")
set(ACADEMY_UPDATE_DEFINITIONS ACADEMY_UPDATE_PUBLIC_KEY="${ACADEMY_UPDATE_PUBLIC_KEY}"
    ACADEMY_UPDATE_DOWNLOAD_HOSTS="${ACADEMY_UPDATE_DOWNLOAD_HOSTS}")
if(ACADEMY_TRUST_DEMO_UPDATE_KEY)
  list(APPEND ACADEMY_UPDATE_DEFINITIONS ACADEMY_DEMO_UPDATE_PUBLIC_KEY="${ACADEMY_DEMO_UPDATE_PUBLIC_KEY_VALUE}")
endif()
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/configration.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             ${ACADEMY_UPDATE_DEFINITIONS})

# For academy_core and for every target that must build with the core alone.
function(academy_core_only target)
  target_include_directories(${target} BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/cmake/core-guard)
endfunction()

add_library(academy_core STATIC ${ACADEMY_CORE_SOURCES})
academy_core_only(academy_core)
academy_warnings(academy_core)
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
# The compiled-in assets are one large generated array: it needs no precompiled header.
set_source_files_properties(${ACADEMY_RESOURCES} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
add_library(academy_ui STATIC ${ACADEMY_UI_SOURCES} ${ACADEMY_RESOURCES})
academy_warnings(academy_ui)
target_link_libraries(academy_ui PUBLIC academy_core Qt6::Widgets Qt6::Svg Qt6::SvgWidgets Qt6::Concurrent
                                        Qt6::Multimedia Qt6::Pdf Qt6::PdfWidgets
                                        PkgConfig::RLOTTIE)
target_precompile_headers(academy_ui PRIVATE
  <QObject> <QString> <QVariant> <QPointer> <QLoggingCategory> <QCoro/QCoroTask> <nlohmann/json.hpp>
  <QWidget> <QLabel> <QBoxLayout> <QPainter> <QPushButton> <QScrollArea> <QTimer>
  <any> <functional> <memory> <optional> <vector>)
