# The Parlex executable: Qt host, command bridge, window shapes, tray and the embedded front end.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets WebEngineCore WebEngineWidgets WebChannel DBus Network)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
set(CMAKE_AUTOMOC ON)

set(VITE_CONVEX_URL "$ENV{VITE_CONVEX_URL}" CACHE STRING "AI backend deployment address, fixed at build time")
set(PARLEX_TEST_BACKEND_URL "" CACHE STRING
  "When set, also build parlex-test-backend: Parlex pointed at the test suite's fake AI backend")

file(GLOB PARLEX_CORE_SOURCES CONFIGURE_DEPENDS
  native/bridge/*.cpp native/shell/*.cpp native/windows/*.cpp native/tray/*.cpp native/shell/*.h)
add_library(parlex_core STATIC ${PARLEX_CORE_SOURCES} native/host/app_config.cpp native/host/command_line.cpp)
target_include_directories(parlex_core PUBLIC native)
target_link_libraries(parlex_core PUBLIC
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::WebEngineCore Qt6::WebEngineWidgets Qt6::WebChannel Qt6::DBus
  PkgConfig::XCB parlex_os)

add_library(parlex_app OBJECT native/host/main.cpp native/host/application.cpp native/host/os_commands.cpp
  native/host/permission_commands.cpp native/host/remote_control.cpp native/host/single_instance.cpp)
target_link_libraries(parlex_app PUBLIC parlex_core)

set_source_files_properties(native/host/icons/parlex-256.png PROPERTIES QT_RESOURCE_ALIAS parlex.png)

# One executable: the host with a backend address and the front end built for it.
function(parlex_executable name backend_url web_dist)
  file(GLOB_RECURSE web_files CONFIGURE_DEPENDS "${web_dist}/*")
  if(NOT web_files)
    message(FATAL_ERROR "No built front end in ${web_dist}: build web/ first (make does this)")
  endif()
  add_executable(${name} native/host/backend_url.cpp)
  target_compile_definitions(${name} PRIVATE PARLEX_BACKEND_URL="${backend_url}")
  target_link_libraries(${name} PRIVATE parlex_app)
  qt_add_resources(${name} "${name}_web" PREFIX "/web" BASE "${web_dist}" FILES ${web_files})
  qt_add_resources(${name} "${name}_icons" PREFIX "/icons" BASE native/host/icons FILES native/host/icons/parlex-256.png)
endfunction()

parlex_executable(parlex "${VITE_CONVEX_URL}" "${CMAKE_SOURCE_DIR}/web/dist")
if(PARLEX_TEST_BACKEND_URL)
  parlex_executable(parlex-test-backend "${PARLEX_TEST_BACKEND_URL}" "${CMAKE_SOURCE_DIR}/web/dist-test-backend")
endif()
