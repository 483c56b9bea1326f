# zelvar_fuzz_target(NAME SOURCE DEPS ...): one libFuzzer target, tools/fuzz_NAME.
# In a fuzzing build (ZELVAR_FUZZ, clang, scripts/fuzz.sh) it is the fuzzer fuzz_NAME;
# in every build with tests it is also fuzz_replay_NAME, a ctest test that feeds the
# target its seeds/ and crashes/ folders, so a regression fails without a fuzzing run.
function(zelvar_fuzz_target name)
  cmake_parse_arguments(F "" "SOURCE" "DEPS" ${ARGN})
  set(_folder ${CMAKE_CURRENT_SOURCE_DIR})
  if(ZELVAR_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      message(FATAL_ERROR "ZELVAR_FUZZ needs clang++ (libFuzzer)")
    endif()
    add_executable(fuzz_${name} ${F_SOURCE})
    target_link_libraries(fuzz_${name} PRIVATE zelvar_warnings ${F_DEPS})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  endif()
  if(ZELVAR_TESTS AND NOT ZELVAR_TSAN)
    add_executable(fuzz_replay_${name} ${F_SOURCE} ${PROJECT_SOURCE_DIR}/tools/fuzz_replay/ReplayMain.cpp)
    target_link_libraries(fuzz_replay_${name} PRIVATE zelvar_warnings ${F_DEPS})
    target_compile_definitions(fuzz_replay_${name} PRIVATE ZELVAR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    add_test(NAME fuzz_replay.${name} COMMAND fuzz_replay_${name} ${_folder}/seeds ${_folder}/crashes)
    if(WIN32)
      # Under the run's one wine server: never beside the wineserver -k that ends it.
      set_tests_properties(fuzz_replay.${name} PROPERTIES FIXTURES_REQUIRED wine)
    endif()
  endif()
endfunction()
