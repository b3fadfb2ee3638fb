# Helpers that keep every folder's CMakeLists.txt to a few lines.
#
# Every target names the Qt modules it uses (QT Core Gui Widgets Network ...; Core when none is
# named), and takes the precompiled header that matches them: UI-free targets the small QtCore
# one, widget targets the Widgets one, tests the one with GoogleTest in it. Each library and
# executable is recorded for the layer check (tools/check-layers), which a test runs.

set(ZENLARK_ALLOWED_QT_MODULES Core Gui Widgets Network UiTools)

function(_zenlark_qt target scope modules)
  foreach(module IN LISTS modules)
    if(NOT module IN_LIST ZENLARK_ALLOWED_QT_MODULES)
      find_package(Qt6 6.4 REQUIRED COMPONENTS ${module})
    endif()
    target_link_libraries(${target} ${scope} Qt6::${module})
  endforeach()
endfunction()

function(_zenlark_pch target modules)
  if("Widgets" IN_LIST modules)
    target_precompile_headers(${target} REUSE_FROM zenlark_pch_widgets)
  else()
    target_precompile_headers(${target} REUSE_FROM zenlark_pch_core)
  endif()
endfunction()

function(_zenlark_record target kind modules)
  set_property(GLOBAL APPEND PROPERTY ZENLARK_TARGETS ${target})
  set_property(TARGET ${target} PROPERTY ZENLARK_KIND ${kind})
  set_property(TARGET ${target} PROPERTY ZENLARK_QT "${modules}")
endfunction()

# zenlark_library(<target> SOURCES ... LINKS ... [QT <modules>])
# A static library for one folder. Headers are included from the repository root
# ("platform/<facility>/<File>.h"), and for the system's own code also from src/
# ("<area>/<File>.h").
function(zenlark_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;QT" ${ARGN})
  if(NOT ARG_QT)
    set(ARG_QT Core)
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  cmake_path(IS_PREFIX ZENLARK_SRC_DIR "${CMAKE_CURRENT_SOURCE_DIR}" in_src)
  if(in_src)
    target_include_directories(${target} PUBLIC ${ZENLARK_SRC_DIR})
  endif()
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  _zenlark_qt(${target} PUBLIC "${ARG_QT}")
  _zenlark_pch(${target} "${ARG_QT}")
  _zenlark_record(${target} library "${ARG_QT}")
endfunction()

# zenlark_executable(<target> SOURCES ... LINKS ... [QT <modules>])
function(zenlark_executable target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;QT" ${ARGN})
  if(NOT ARG_QT)
    set(ARG_QT Core)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS})
  _zenlark_qt(${target} PRIVATE "${ARG_QT}")
  _zenlark_pch(${target} "${ARG_QT}")
  _zenlark_record(${target} executable "${ARG_QT}")
endfunction()

# zenlark_test(<target> SOURCES ... LINKS ...)
# One GoogleTest executable per area; each test runs offscreen in a temporary data folder
# that the shared test main() creates. Tests may use every Qt module.
function(zenlark_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE zenlark_test_support ${ARG_LINKS})
  target_precompile_headers(${target} REUSE_FROM zenlark_pch_test)
  # A unity source counts as a header for this warning, and test fixtures in an anonymous
  # namespace (which TEST_F classes derive from) are the usual form: nothing leaks across files.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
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

# Writes what the layer check reads: per recorded target its kind, folder, Qt modules and the
# libraries it links directly (as the generator sees them, so links added outside the helpers
# count too). Called once, after every folder is added.
function(zenlark_write_layer_manifest path)
  get_property(targets GLOBAL PROPERTY ZENLARK_TARGETS)
  set(lines "")
  foreach(target IN LISTS targets)
    get_target_property(kind ${target} ZENLARK_KIND)
    get_target_property(modules ${target} ZENLARK_QT)
    get_target_property(dir ${target} SOURCE_DIR)
    string(REPLACE ";" "," modules "${modules}")
    string(APPEND lines "${target}\t${kind}\t${dir}\t${modules}\t$<JOIN:$<TARGET_PROPERTY:${target},LINK_LIBRARIES>,$<COMMA>>\n")
  endforeach()
  file(GENERATE OUTPUT ${path} CONTENT "${lines}")
endfunction()
