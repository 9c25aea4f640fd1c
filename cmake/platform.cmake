# The OS layer: the portable text bridge over the platform interfaces (native/os/), the platform
# this build is for and a fake platform for the tests (native/platform/). Each platform is a folder
# under native/platform/ with a CMakeLists.txt that defines the library parlex_platform.
set(PARLEX_PLATFORM linux CACHE STRING "The platform Parlex is built for")
set_property(CACHE PARLEX_PLATFORM PROPERTY STRINGS linux windows)

file(GLOB PARLEX_OS_SOURCES CONFIGURE_DEPENDS native/os/*.cpp)
add_library(parlex_os STATIC ${PARLEX_OS_SOURCES})
target_include_directories(parlex_os PUBLIC native)
target_link_libraries(parlex_os PUBLIC Threads::Threads)

file(GLOB PARLEX_PLATFORM_FAKE_SOURCES CONFIGURE_DEPENDS native/platform/fake/*.cpp)
add_library(parlex_platform_fake STATIC ${PARLEX_PLATFORM_FAKE_SOURCES})
target_link_libraries(parlex_platform_fake PUBLIC parlex_os)

add_subdirectory(native/platform/${PARLEX_PLATFORM})
