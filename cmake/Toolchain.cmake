# Compiler flags, linker and compiler cache shared by every target.

add_compile_options(-Wall -Wextra)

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

if(ZENLARK_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
endif()
