# libFuzzer targets for the parsers that take outside input, built with PARLEX_FUZZ. Each keeps its
# corpus in tests/fuzz/corpus/NAME (make fuzz grows it); CTest replays the corpus once, so that an
# input that once failed keeps passing.
if(NOT PARLEX_FUZZ)
  return()
endif()

function(parlex_fuzz_target name)
  add_executable(${name}_fuzz tests/fuzz/${name}_fuzz.cpp ${ARGN})
  target_include_directories(${name}_fuzz PRIVATE native)
  target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
  add_test(NAME fuzz_replay.${name}
    COMMAND ${name}_fuzz -runs=0 ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  # 4: the target needs an X display and there is none.
  set_tests_properties(fuzz_replay.${name} PROPERTIES SKIP_RETURN_CODE 4)
endfunction()

parlex_fuzz_target(bridge native/bridge/command_table.cpp native/bridge/command_bridge.cpp)
target_include_directories(bridge_fuzz PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(bridge_fuzz PRIVATE Qt6::Core)
parlex_fuzz_target(accelerator native/shell/accelerator.cpp)
target_link_libraries(accelerator_fuzz PRIVATE Qt6::Core)
parlex_fuzz_target(text)
target_link_libraries(text_fuzz PRIVATE parlex_os)
parlex_fuzz_target(clipboard)
target_link_libraries(clipboard_fuzz PRIVATE parlex_platform)
parlex_fuzz_target(backend_call)
target_link_libraries(backend_call_fuzz PRIVATE parlex_backend_rules)
