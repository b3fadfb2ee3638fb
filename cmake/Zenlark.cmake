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

# Adds every folder below the current one that has a CMakeLists.txt, in name order, so a new
# area needs no edit of its parent.
# Folders named as arguments are left out (added by hand before).
function(zenlark_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt
       AND NOT child IN_LIST ARGN)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
