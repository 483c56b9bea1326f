# zelvar_layer(NAME [DEPS ...]): a static library from every .cpp in the folder
# (subfolders are the layer's own business and add themselves with SOURCES; EXCLUDE names
# the folder's files that belong to another system's build).
function(zelvar_layer name)
  cmake_parse_arguments(L "" "" "DEPS;SOURCES;EXCLUDE" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(_x ${L_EXCLUDE})
    list(REMOVE_ITEM _src ${CMAKE_CURRENT_SOURCE_DIR}/${_x})
  endforeach()
  list(APPEND _src ${L_SOURCES})
  if(_src)
    add_library(zelvar_${name} STATIC ${_src})
    target_link_libraries(zelvar_${name} PUBLIC zelvar_warnings ${L_DEPS})
  else()
    add_library(zelvar_${name} INTERFACE)
    target_link_libraries(zelvar_${name} INTERFACE zelvar_warnings ${L_DEPS})
  endif()
endfunction()

# zelvar_test(NAME SOURCES... DEPS ... [POSIX_SOURCES ...] [SYSTEMS ...]): one GoogleTest
# executable, each case a ctest test. POSIX_SOURCES test what only a POSIX system has
# (Wine prefixes, descriptors, the shell's tools) and stay out of the Windows build;
# SYSTEMS (CMAKE_SYSTEM_NAME values) names the only systems the whole suite builds on;
# LOCK names a resource no two of the suite's tests (nor its shuffled run) use at once.
function(zelvar_test name)
  cmake_parse_arguments(T "" "LOCK" "SOURCES;DEPS;POSIX_SOURCES;SYSTEMS" ${ARGN})
  if(T_SYSTEMS AND NOT CMAKE_SYSTEM_NAME IN_LIST T_SYSTEMS)
    return()
  endif()
  if(NOT WIN32)
    list(APPEND T_SOURCES ${T_POSIX_SOURCES})
  endif()
  # While several people write one tree a test file may be named before it exists:
  # skip that test then, except in CI, where the tree must be whole.
  foreach(_s ${T_SOURCES})
    if(NOT IS_ABSOLUTE ${_s})
      set(_s ${CMAKE_CURRENT_SOURCE_DIR}/${_s})
    endif()
    if(NOT EXISTS ${_s})
      if(DEFINED ENV{CI})
        message(FATAL_ERROR "${name}: missing source ${_s}")
      endif()
      message(WARNING "${name}: missing source ${_s}; test skipped")
      return()
    endif()
  endforeach()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE zelvar_warnings GTest::gtest GTest::gmock GTest::gtest_main ${T_DEPS})
  target_compile_definitions(${name} PRIVATE
    ZELVAR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZELVAR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    ZELVAR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(_lock)
  if(T_LOCK)
    set(_lock RESOURCE_LOCK ${T_LOCK})
  endif()
  if(WIN32)
    # The few POSIX calls the tests' own helpers make, in Windows terms.
    target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/PosixOnWindows.h)
    add_dependencies(${name} zelvar_wine_prefix)
    # 7-Zip's library beside the test program, where the program itself looks for it.
    if(EXISTS "${ZELVAR_SEVENZIP_DLL}")
      add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZELVAR_SEVENZIP_DLL} $<TARGET_FILE_DIR:${name}>/7z.dll)
    endif()
    set(_properties FIXTURES_REQUIRED wine ${_lock})
  else()
    set(_properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${_lock})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${_properties})
  if(ZELVAR_TSAN)
    add_dependencies(zelvar_threaded_tests ${name})
    return()
  endif()
  # Once more, every case in one process in a random order (GoogleTest prints the seed;
  # --gtest_random_seed=N repeats an order): a test that leans on another's process-wide
  # state fails here, not only on a user's machine.
  add_test(NAME ${name}.shuffled COMMAND ${name} --gtest_shuffle)
  set_tests_properties(${name}.shuffled PROPERTIES ${_properties} LABELS shuffled)
endfunction()
