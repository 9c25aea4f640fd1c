# PARLEX_PLATFORM=windows, cross-built with cmake/mingw-w64.cmake: the portable text bridge, the
# Windows platform and their tests, without the shell (no Qt for Windows here). The tests run under
# Wine, each test process in the build's own Wine prefix, inside the caller's X session.
include(cmake/platform.cmake)

enable_testing()
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(PARLEX_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${PARLEX_WINE_PREFIX} WINEDEBUG=-all
  WINEDLLOVERRIDES=mscoree,mshtml= ${CMAKE_CROSSCOMPILING_EMULATOR})

# A window with a text field, and a program that copies, for the tests to act on.
add_executable(parlex_windows_target tests/fixtures/windows/target_window.cpp)
target_link_options(parlex_windows_target PRIVATE -municode -mwindows)
target_compile_definitions(parlex_windows_target PRIVATE UNICODE _UNICODE)

# The portable core's tests over the fake, as on Linux, and the Windows platform's own.
add_executable(parlex_windows_tests
  tests/unit/native/active_context_test.cpp tests/unit/native/clipboard_formats_test.cpp
  tests/unit/native/clipboard_paste_test.cpp tests/unit/native/insertion_test.cpp
  tests/unit/native/selection_test.cpp)
file(GLOB PARLEX_WINDOWS_TESTS CONFIGURE_DEPENDS tests/unit/windows/*_test.cpp)
target_sources(parlex_windows_tests PRIVATE ${PARLEX_WINDOWS_TESTS})
target_link_libraries(parlex_windows_tests PRIVATE parlex_platform_fake parlex_platform gtest_main)
target_include_directories(parlex_windows_tests PRIVATE tests/unit/windows)
target_compile_definitions(parlex_windows_tests PRIVATE
  PARLEX_WINDOWS_TARGET="$<TARGET_FILE_NAME:parlex_windows_target>")
add_dependencies(parlex_windows_tests parlex_windows_target)
# The fake UI Automation client is built against Wine's headers, as the client it stands in for.
set_source_files_properties(tests/unit/windows/uia_accessibility_test.cpp PROPERTIES
  INCLUDE_DIRECTORIES ${PARLEX_WINE_HEADERS})
include(GoogleTest)
gtest_discover_tests(parlex_windows_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
