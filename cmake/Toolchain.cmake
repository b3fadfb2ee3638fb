# Compiler flags, linker and compiler cache shared by every target.

add_compile_options(-Wall -Wextra)

# The fuzz build: every target gets coverage for libFuzzer and both sanitizers, and any finding
# of UndefinedBehaviorSanitizer stops the run as a crash would.
if(ZENLARK_BUILD_FUZZERS)
  # 16 is the first to capture structured bindings in lambdas, which the tree does.
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 16)
    message(FATAL_ERROR "ZENLARK_BUILD_FUZZERS needs clang 16 or later (CC=clang-16 CXX=clang++-16)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" ZENLARK_HAVE_LLD)
if(ZENLARK_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # ccache only reuses results across precompiled headers with these relaxations.
  # The base directory makes paths relative, so another checkout of the tree (CI clones a fresh
  # one on this machine) finds the same cache entries.
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
      ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

# A unity source compiles its batch with one load of the precompiled header and one parse of the
# headers they share: a cold build costs a fraction of one source at a time. Sources must then
# keep file-local names distinct (a named namespace or a distinct name per file).
if(ZENLARK_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

# Line tables are enough for back traces and stepping, and cost a third less to compile and
# link than full debug information; ZENLARK_FULL_DEBUG_INFO gives locals and types back.
if(NOT ZENLARK_FULL_DEBUG_INFO)
  string(REGEX REPLACE "(^| )-g( |$)" " " CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
  string(REGEX REPLACE "(^| )-g( |$)" " " CMAKE_C_FLAGS_DEBUG "${CMAKE_C_FLAGS_DEBUG}")
  add_compile_options($<$<CONFIG:Debug>:-g1>)
endif()
