# parlex-backend: the app's AI actions served on this machine, forwarded to an OpenAI-compatible
# service. Its rules (settings, call checking, answers, the status, errors) are a library of their
# own, tested without a network.
find_package(Qt6 REQUIRED COMPONENTS Core Network HttpServer)
set(CMAKE_AUTOMOC ON)

add_library(parlex_backend_rules STATIC
  native/backend/settings.cpp native/backend/action_call.cpp native/backend/openai_protocol.cpp
  native/backend/http_rules.cpp native/backend/status_answer.cpp)
target_include_directories(parlex_backend_rules PUBLIC native)
target_link_libraries(parlex_backend_rules PUBLIC Qt6::Core Qt6::Network)

# What the server reads and writes itself: the size guard on each connection, the settings file
# and the settings read from it again when it changes. Tested over loopback connections and in
# temporary folders. The host uses it to find and make the settings file.
add_library(parlex_backend_io STATIC native/backend/request_size_guard.cpp native/backend/settings_file.cpp
  native/backend/settings_source.cpp)
target_link_libraries(parlex_backend_io PUBLIC parlex_backend_rules)

if(PARLEX_EXECUTABLES)
  add_executable(parlex-backend
    native/backend/main.cpp native/backend/action_server.cpp native/backend/upstream_client.cpp
    native/host/app_config.cpp)
  target_link_libraries(parlex-backend PRIVATE parlex_backend_io Qt6::HttpServer)
endif()

file(GLOB PARLEX_BACKEND_TESTS CONFIGURE_DEPENDS tests/unit/backend/*_test.cpp)
add_executable(parlex_backend_tests ${PARLEX_BACKEND_TESTS})
target_link_libraries(parlex_backend_tests PRIVATE parlex_backend_io GTest::gtest_main)
target_compile_definitions(parlex_backend_tests PRIVATE PARLEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(parlex_backend_tests DISCOVERY_MODE PRE_TEST)
