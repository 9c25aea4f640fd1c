# The sanitizer build (make test-native SANITIZE=1, make fuzz): every target compiled with
# AddressSanitizer and UndefinedBehaviorSanitizer, any finding fatal. With PARLEX_FUZZ the project's
# code also carries libFuzzer's coverage instrumentation, and the fuzz targets are built.
option(PARLEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(PARLEX_FUZZ "Build the fuzz targets and their corpus replays (needs clang and PARLEX_SANITIZE)" OFF)

if(PARLEX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(PARLEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT PARLEX_SANITIZE)
    message(FATAL_ERROR "PARLEX_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++-14) and PARLEX_SANITIZE=ON")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
