# The Parlex executable: Qt host, command bridge, window shapes, tray and the embedded front end.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets WebEngineCore WebEngineWidgets WebChannel DBus Network)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
set(CMAKE_AUTOMOC ON)

set(VITE_CONVEX_URL "$ENV{VITE_CONVEX_URL}" CACHE STRING "AI backend deployment address, fixed at build time")
set(PARLEX_WEB_DIST "${CMAKE_SOURCE_DIR}/web/dist" CACHE PATH "Built front end to embed")

file(GLOB PARLEX_CORE_SOURCES CONFIGURE_DEPENDS
  native/bridge/*.cpp native/shell/*.cpp native/windows/*.cpp native/tray/*.cpp native/shell/*.h)
add_library(parlex_core STATIC ${PARLEX_CORE_SOURCES} native/host/app_config.cpp)
target_include_directories(parlex_core PUBLIC native)
target_compile_definitions(parlex_core PUBLIC PARLEX_BACKEND_URL="${VITE_CONVEX_URL}")
target_link_libraries(parlex_core PUBLIC
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::WebEngineCore Qt6::WebEngineWidgets Qt6::WebChannel Qt6::DBus
  PkgConfig::XCB parlex_os)

file(GLOB_RECURSE PARLEX_WEB_FILES CONFIGURE_DEPENDS "${PARLEX_WEB_DIST}/*")
if(NOT PARLEX_WEB_FILES)
  message(FATAL_ERROR "No built front end in ${PARLEX_WEB_DIST}: run `npm run build` in web/ first (make does this)")
endif()

add_executable(parlex native/host/main.cpp native/host/application.cpp native/host/os_commands.cpp)
target_link_libraries(parlex PRIVATE parlex_core)
qt_add_resources(parlex "web" PREFIX "/web" BASE "${PARLEX_WEB_DIST}" FILES ${PARLEX_WEB_FILES})
set_source_files_properties(native/host/icons/parlex-256.png PROPERTIES QT_RESOURCE_ALIAS parlex.png)
qt_add_resources(parlex "icons" PREFIX "/icons" BASE native/host/icons FILES native/host/icons/parlex-256.png)
