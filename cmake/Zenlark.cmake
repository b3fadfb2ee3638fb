# Helpers that keep every folder's CMakeLists.txt to a few lines.

# zenlark_library(<target> SOURCES ... LINKS ...)
# A static library for one folder; its headers are included as "<folder>/<File>.h"
# from the repository root (platform/...) or from src/.
function(zenlark_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  # Every target carries the same Qt modules, so the shared precompiled header stays valid.
  target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
  target_precompile_headers(${target} REUSE_FROM zenlark_pch)
endfunction()

# zenlark_executable(<target> SOURCES ... LINKS ...)
function(zenlark_executable target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
  target_precompile_headers(${target} REUSE_FROM zenlark_pch)
endfunction()

# zenlark_test(<target> SOURCES ... LINKS ...)
# One GoogleTest executable per area; each test runs offscreen in a temporary data folder
# that the shared test main() creates.
function(zenlark_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE zenlark_test_support ${ARG_LINKS})
  target_precompile_headers(${target} REUSE_FROM zenlark_pch)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZENLARK_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
