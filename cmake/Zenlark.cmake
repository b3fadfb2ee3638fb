# Helpers that keep every folder's CMakeLists.txt to a few lines.
#
# Every target names the Qt modules it uses (QT Core Gui Widgets Network ...; Core when none is
# named), and takes the precompiled header that matches them: UI-free targets the small QtCore
# one, widget targets the Widgets one, tests the one with GoogleTest in it. Each library and
# executable is recorded for the layer check (tools/check-layers), which a test runs.

set(ZENLARK_ALLOWED_QT_MODULES Core Gui Widgets Network)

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

# zenlark_executable(<target> SOURCES ... LINKS ... [QT <modules>] [MODULE_HOST])
# MODULE_HOST: the executable loads every module (zenlark_module below).
function(zenlark_executable target)
  cmake_parse_arguments(ARG "MODULE_HOST" "" "SOURCES;LINKS;QT" ${ARGN})
  if(NOT ARG_QT)
    set(ARG_QT Core)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS})
  _zenlark_qt(${target} PRIVATE "${ARG_QT}")
  _zenlark_pch(${target} "${ARG_QT}")
  _zenlark_record(${target} executable "${ARG_QT}")
  if(ARG_MODULE_HOST)
    zenlark_host_modules(${target})
  else()
    _zenlark_host_linked_modules(${target})
  endif()
endfunction()

# zenlark_test(<target> SOURCES ... LINKS ... [MODULES <names>])
# One GoogleTest executable per area; each test runs offscreen in a temporary data folder
# that the shared test main() creates. Tests may use every Qt module. MODULES: the modules its
# tests load at run time (see zenlark_module below), which it then hosts.
function(zenlark_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;MODULES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  if(ARG_MODULES)
    zenlark_host_modules(${target} ${ARG_MODULES})
  else()
    _zenlark_host_linked_modules(${target})
  endif()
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

# ---- Modules loaded at first use ----
#
# The heavy facilities (the web engine, the script engine, charts and gauges, the camera and code
# scanning, location and maps, PDF) are not linked into the executable: each is a module, a
# shared object in ${ZENLARK_MODULE_DIR} (build/modules/zenlark-<name>.so), which the layer that
# needs it loads on first use through platform::modules::load("<name>", "<facility>", interface)
# (platform/modules/Modules.h). So a start maps none of their libraries.
#
# The one design: a module holds only its own sources and the heavy libraries; it never links
# our static libraries. Everything else it calls (foundation, store, kit, the src/ areas) is
# resolved when it is loaded against the executable that hosts it, which exports its symbols
# (ENABLE_EXPORTS) and carries the whole of every library a hosted module USES (linked as a
# whole archive, so a function the executable itself never calls is still there). The process
# thus keeps one copy of every singleton and every type's identity, and a module built for
# another executable fails at load time (RTLD_NOW), not in a screen.
# The app hosts every module (zenlark_executable(... MODULE_HOST)); a test executable hosts the
# modules it names (zenlark_test(... MODULES <names>)) and works the same way. A module that a
# library of ours needs wherever it runs (zenlark_module(... WITH <library>): sessions' network
# layer, the secure store's secret service) is hosted by every executable that links that library,
# whether it names the module or not. A test that
# wants the facility's classes themselves links the module's object library (zenlark_module_<name>)
# instead of loading it.
#
# Adding a module:
#   1. In the layer that uses the facility, declare a small interface deriving from
#      platform::modules::Interface (pure virtual functions; Qt types and our own types only).
#   2. In a folder below it, implement it and end one source with
#      ZENLARK_MODULE(<name with _ for ->, <Class>), then:
#        zenlark_module(<name> SOURCES ... USES <our libraries it calls> QT <Qt modules>
#                       [LINKS <outside libraries, e.g. ZXing>])
#   3. Where it is used: platform::modules::load<Iface>("<name>", "<facility>", iface); on an
#      Error, show an alert naming the facility and carry on without it.
#   4. Add the facility's libraries to the heavy list of tests/app (MappedLibrariesTest), and
#      the module to the MODULES of the tests that load it (or, when a library of ours loads it
#      for whoever links it, name that library with WITH).
# Cost: exporting the executable's symbols and linking whole archives make the executable's
# symbol table larger (measure a start with bench/startup); a module's libraries are mapped only
# when it is first used.
set(ZENLARK_MODULE_DIR ${PROJECT_BINARY_DIR}/modules)

# zenlark_module(<name> SOURCES ... USES ... [QT <modules>] [LINKS ...] [FOR_TESTS] [WITH <library>])
# FOR_TESTS: a module only tests load; the app does not host it.
# WITH: the library of ours that loads the module; every executable linking it hosts the module.
function(zenlark_module name)
  cmake_parse_arguments(ARG "FOR_TESTS" "WITH" "SOURCES;USES;QT;LINKS" ${ARGN})
  if(NOT name MATCHES "^[a-z0-9-]+$")
    message(FATAL_ERROR "module names are lower-case letters, digits and -: ${name}")
  endif()
  if(NOT ARG_QT)
    set(ARG_QT Core)
  endif()
  set(objects zenlark_module_${name})
  # Compiled once, for the module and for the tests that link the facility's classes.
  add_library(${objects} OBJECT ${ARG_SOURCES})
  target_include_directories(${objects} PUBLIC ${PROJECT_SOURCE_DIR} ${ZENLARK_SRC_DIR})
  # Only the headers and definitions of our libraries: their code comes from the host.
  target_link_libraries(${objects} PRIVATE ${ARG_USES} platform_modules)
  target_link_libraries(${objects} PUBLIC ${ARG_LINKS})
  _zenlark_qt(${objects} PUBLIC "${ARG_QT}")
  _zenlark_pch(${objects} "${ARG_QT}")
  _zenlark_record(${objects} library "${ARG_QT}")
  set_property(TARGET ${objects} PROPERTY ZENLARK_MODULE_USES ${ARG_USES} platform_modules platform_foundation)

  add_library(zenlark-${name} MODULE $<TARGET_OBJECTS:${objects}>)
  foreach(module IN LISTS ARG_QT)
    target_link_libraries(zenlark-${name} PRIVATE Qt6::${module})
  endforeach()
  target_link_libraries(zenlark-${name} PRIVATE ${ARG_LINKS})
  set_target_properties(zenlark-${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${ZENLARK_MODULE_DIR})
  if(NOT ARG_FOR_TESTS)
    set_property(GLOBAL APPEND PROPERTY ZENLARK_MODULES ${name})
  endif()
  if(ARG_WITH)
    set_property(TARGET ${objects} PROPERTY ZENLARK_MODULE_WITH ${ARG_WITH})
    set_property(GLOBAL APPEND PROPERTY ZENLARK_LINKED_MODULES ${name})
  endif()
endfunction()

# zenlark_host_modules(<target> [<names>]): the executable `target` loads these modules (all
# when none are named). Applied once every folder is read, since modules may be declared after
# their host.
function(zenlark_host_modules target)
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _zenlark_host_modules_now [[${target}]] [[${ARGN}]])")
endfunction()

function(_zenlark_host_modules_now target names)
  if(NOT names)
    get_property(names GLOBAL PROPERTY ZENLARK_MODULES)
  else()
    _zenlark_linked_modules(${target} linked)
    list(APPEND names ${linked})
    list(REMOVE_DUPLICATES names)
  endif()
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  set(hosted "")
  foreach(name IN LISTS names)
    if(NOT TARGET zenlark-${name})
      message(FATAL_ERROR "${target} hosts the module ${name}, which no zenlark_module() makes")
    endif()
    add_dependencies(${target} zenlark-${name})
    get_property(uses TARGET zenlark_module_${name} PROPERTY ZENLARK_MODULE_USES)
    list(APPEND hosted ${uses})
  endforeach()
  list(REMOVE_DUPLICATES hosted)
  foreach(library IN LISTS hosted)
    target_link_libraries(${target} PRIVATE ${library})
    # One option per library, so that none is merged away as a duplicate.
    target_link_options(${target} PRIVATE "LINKER:--whole-archive,$<TARGET_FILE:${library}>,--no-whole-archive")
  endforeach()
endfunction()

# The modules made WITH a library that `target` links, directly or through others, are hosted by
# it (the app hosts them among all its modules).
function(_zenlark_host_linked_modules target)
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _zenlark_host_linked_modules_now [[${target}]])")
endfunction()

function(_zenlark_host_linked_modules_now target)
  _zenlark_linked_modules(${target} linked)
  if(linked)
    _zenlark_host_modules_now(${target} "${linked}")
  endif()
endfunction()

# The names of the modules made WITH a library that `target` links.
function(_zenlark_linked_modules target out)
  get_property(candidates GLOBAL PROPERTY ZENLARK_LINKED_MODULES)
  set(found "")
  if(candidates)
    _zenlark_reachable(${target} reached)
    foreach(name IN LISTS candidates)
      get_target_property(library zenlark_module_${name} ZENLARK_MODULE_WITH)
      if(library IN_LIST reached)
        list(APPEND found ${name})
      endif()
    endforeach()
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The targets of ours that `target` links, directly or through the libraries it links.
function(_zenlark_reachable target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET ${link})
        list(APPEND todo ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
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

# zenlark_link_archive(<imported target> <pkg-config prefix>): links the outside library as its
# archive (lib<name>.a) where the system ships one, with the libraries its pkg-config file names
# for static linking; otherwise the shared library stays. Every shared library in a process's
# start-up adds a probe to each of the dynamic linker's symbol lookups (about a million
# instructions a library, before the first frame), and the ones the first frame needs (the store's
# SQLite, the secure store's libsodium) need not be apart. The target must be GLOBAL and made once,
# so that no executable gets the archive and the shared library both (two copies of one library's
# state in a process).
function(zenlark_link_archive target prefix)
  set(own "${${prefix}_LIBRARIES}")
  list(GET own 0 own)
  find_library(ZENLARK_ARCHIVE_${prefix} NAMES lib${own}.a HINTS ${${prefix}_STATIC_LIBRARY_DIRS} ${${prefix}_LIBRARY_DIRS})
  if(NOT ZENLARK_ARCHIVE_${prefix})
    message(STATUS "${own}: no archive, linking the shared library")
    return()
  endif()
  set(libraries ${ZENLARK_ARCHIVE_${prefix}})
  foreach(name IN LISTS ${prefix}_STATIC_LIBRARIES)
    if(NOT name STREQUAL own)
      list(APPEND libraries ${name})
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${libraries})
endfunction()
