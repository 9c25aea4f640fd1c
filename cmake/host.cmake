# The Parlex executable: Qt host, command bridge, window shapes, tray and the embedded front end.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets WebEngineCore WebEngineWidgets WebChannel DBus Network Concurrent)
include(cmake/updates.cmake)
set(CMAKE_AUTOMOC ON)

set(VITE_CONVEX_URL "$ENV{VITE_CONVEX_URL}" CACHE STRING "AI backend deployment address, fixed at build time")
set(PARLEX_TEST_BACKEND_URL "" CACHE STRING
  "When set, also build parlex-test-backend: Parlex pointed at the test suite's fake AI backend")

# The host API's table, compiled in.
file(READ native/bridge/host_api.json HOST_API_JSON)
configure_file(native/bridge/host_api_json.h.in generated/bridge/host_api_json.h @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS native/bridge/host_api.json)

# The host over the platform interfaces alone: the executable links the platform, the tests the fake.
file(GLOB PARLEX_CORE_SOURCES CONFIGURE_DEPENDS
  native/bridge/*.cpp native/shell/*.cpp native/windows/*.cpp native/tray/*.cpp native/shell/*.h)
add_library(parlex_core STATIC ${PARLEX_CORE_SOURCES} native/host/app_config.cpp native/host/command_line.cpp
  native/host/application.cpp native/host/os_commands.cpp native/host/desktop_commands.cpp
  native/host/desktop_shortcut_commands.cpp
  native/host/local_backend_commands.cpp native/host/pending_rules.cpp native/host/pending_store.cpp
  native/host/pending_commands.cpp
  native/host/command_id.cpp native/host/dictation_key_order.cpp native/host/remote_control.cpp)
target_include_directories(parlex_core PUBLIC native ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(parlex_core PUBLIC
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::WebEngineCore Qt6::WebEngineWidgets Qt6::WebChannel Qt6::DBus
  Qt6::Network Qt6::Concurrent parlex_os parlex_updates)

# The sanitizer build tests the libraries only: it needs neither the executables nor the front end
# that parlex embeds.
option(PARLEX_EXECUTABLES "Build parlex and parlex-backend, not only the libraries and their tests" ON)
if(NOT PARLEX_EXECUTABLES)
  return()
endif()

add_library(parlex_app OBJECT native/host/main.cpp native/host/single_instance.cpp)
target_link_libraries(parlex_app PUBLIC parlex_core parlex_platform)

set_source_files_properties(native/host/icons/parlex-256.png PROPERTIES QT_RESOURCE_ALIAS parlex.png)

# One executable: the host with a backend address, the front end built for it and its update
# settings. VERSION (default: the project's), UPDATE_FEED, UPDATE_KEY and UPDATE_AUTHORITIES (a PEM
# file of certificate authorities trusted beside the system's: test executables only).
function(parlex_executable name backend_url web_dist)
  cmake_parse_arguments(ARG "" "VERSION;UPDATE_FEED;UPDATE_KEY;UPDATE_AUTHORITIES" "" ${ARGN})
  if(NOT ARG_VERSION)
    set(ARG_VERSION "${PROJECT_VERSION}")
  endif()
  file(GLOB_RECURSE web_files CONFIGURE_DEPENDS "${web_dist}/*")
  if(NOT web_files)
    message(FATAL_ERROR "No built front end in ${web_dist}: build web/ first (make does this)")
  endif()
  add_executable(${name} native/host/backend_url.cpp native/host/build_settings.cpp)
  target_compile_definitions(${name} PRIVATE PARLEX_BACKEND_URL="${backend_url}" PARLEX_VERSION="${ARG_VERSION}"
    PARLEX_UPDATE_FEED_URL="${ARG_UPDATE_FEED}" PARLEX_UPDATE_PUBLIC_KEY="${ARG_UPDATE_KEY}")
  target_link_libraries(${name} PRIVATE parlex_app)
  qt_add_resources(${name} "${name}_web" PREFIX "/web" BASE "${web_dist}" FILES ${web_files})
  qt_add_resources(${name} "${name}_icons" PREFIX "/icons" BASE native/host/icons FILES native/host/icons/parlex-256.png)
  if(ARG_UPDATE_AUTHORITIES)
    set_source_files_properties("${ARG_UPDATE_AUTHORITIES}" PROPERTIES QT_RESOURCE_ALIAS authorities.pem)
    qt_add_resources(${name} "${name}_update_authorities" PREFIX "/updates" FILES "${ARG_UPDATE_AUTHORITIES}")
  endif()
endfunction()

parlex_executable(parlex "${VITE_CONVEX_URL}" "${CMAKE_SOURCE_DIR}/web/dist"
  UPDATE_FEED "${PARLEX_UPDATE_FEED_URL}" UPDATE_KEY "${PARLEX_UPDATE_PUBLIC_KEY}")
if(PARLEX_TEST_BACKEND_URL)
  execute_process(COMMAND "${CMAKE_SOURCE_DIR}/tests/fixtures/updates/make-test-keys" "${PARLEX_UPDATE_TEST_DIR}"
    COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${PARLEX_UPDATE_TEST_DIR}/update.pub.b64" test_update_key)
  set(test_updates UPDATE_FEED "${PARLEX_UPDATE_TEST_FEED_URL}" UPDATE_KEY "${test_update_key}"
    UPDATE_AUTHORITIES "${PARLEX_UPDATE_TEST_DIR}/ca.pem")
  parlex_executable(parlex-test-backend "${PARLEX_TEST_BACKEND_URL}" "${CMAKE_SOURCE_DIR}/web/dist-test-backend"
    ${test_updates})
  # The same program as a later release, which the update tests install.
  parlex_executable(parlex-test-next "${PARLEX_TEST_BACKEND_URL}" "${CMAKE_SOURCE_DIR}/web/dist-test-backend"
    VERSION 0.2.0 ${test_updates})
endif()
