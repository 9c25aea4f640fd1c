# Signed updates: the feed, minisign signatures (libsodium), the HTTPS transfers and the swap of a
# per-user installation. A library of its own so that its rules are tested without the host.
find_package(Qt6 REQUIRED COMPONENTS Core Network Concurrent)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
set(CMAKE_AUTOMOC ON)

file(GLOB PARLEX_UPDATES_SOURCES CONFIGURE_DEPENDS native/updates/*.cpp native/updates/*.h)
add_library(parlex_updates STATIC ${PARLEX_UPDATES_SOURCES})
target_include_directories(parlex_updates PUBLIC native)
target_link_libraries(parlex_updates PUBLIC Qt6::Core Qt6::Network PkgConfig::SODIUM)

# The update settings of the release executable. The feed must be HTTPS; the key is the base64
# text of the minisign public key file that signs the releases. Both empty: no updates.
set(PARLEX_UPDATE_FEED_URL "" CACHE STRING "Update feed address (https://…/dl/updater/latest.json), fixed at build time")
set(PARLEX_UPDATE_PUBLIC_KEY "" CACHE STRING "Update signing key: base64 of the minisign public key file")
if(PARLEX_UPDATE_FEED_URL AND NOT PARLEX_UPDATE_FEED_URL MATCHES "^https://[^/]+/")
  message(FATAL_ERROR "PARLEX_UPDATE_FEED_URL must be an https:// address")
endif()
if(PARLEX_UPDATE_PUBLIC_KEY AND NOT PARLEX_UPDATE_PUBLIC_KEY MATCHES "^[A-Za-z0-9+/]+=*$")
  message(FATAL_ERROR "PARLEX_UPDATE_PUBLIC_KEY must be the base64 text of a minisign public key file")
endif()

# The test executables' update settings: a loopback feed over HTTPS with a certificate authority
# and a signing key made for the tests, which no other executable trusts.
set(PARLEX_UPDATE_TEST_DIR "${CMAKE_BINARY_DIR}/update-test")
set(PARLEX_UPDATE_TEST_FEED_URL "https://127.0.0.1:47822/dl/updater/latest.json")
