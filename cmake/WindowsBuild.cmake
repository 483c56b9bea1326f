# What the Windows build takes from the build machine instead of finding it installed.

# nlohmann/json is headers only: Debian's copy, through a folder that holds nothing else,
# so that no Linux header reaches the Windows compiler.
set(_json_root ${PROJECT_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${_json_root})
if(NOT EXISTS ${_json_root}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${_json_root}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_json_root}
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${_json_root})

# UTF-16 names in every Windows header call, and no min/max macros.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)
# The C runtime's thread-safe time functions (localtime_r) under their POSIX names.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS)

# The tests run under Wine in a prefix of the build folder's own.
set(ZELVAR_WINE_PREFIX ${PROJECT_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${ZELVAR_WINE_PREFIX})
# Wine's first start in a new prefix takes a minute and more on a loaded machine: it is
# made once, before any test program is run to list its tests (zelvar_test waits for it),
# so that no listing ever pays for it within its time limit.
add_custom_command(OUTPUT ${ZELVAR_WINE_PREFIX}/.zelvar-ready
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd.exe /c exit
  COMMENT "Making the Wine prefix the tests run in"
  VERBATIM)
add_custom_target(zelvar_wine_prefix DEPENDS ${ZELVAR_WINE_PREFIX}/.zelvar-ready)
