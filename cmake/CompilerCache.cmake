# The test builds compile through ccache (`make test` asks for it with -DSUMBRIX_CCACHE=ON and
# installs it): a second `make test`, or a new clone of the same sources, compiles only what
# changed. Paths under the source folder are hashed relative to it, so a clone elsewhere hits
# the same entries; the precompiled header's defines and time macros are not checked again
# (the header is the project's own, and nothing reads __TIME__ or __DATE__). A file's entry is
# found from the dependency list the compiler writes for the build anyway (depend mode), not by
# running the preprocessor again first: a cold cache costs a sanitizer build 5 % more processor
# time instead of 13 %. The player's builds (`make run`, `make package`, `make web`) do not use
# it.
option(SUMBRIX_CCACHE "Compile through ccache when it is installed" OFF)
if(SUMBRIX_CCACHE)
  find_program(SUMBRIX_CCACHE_PROGRAM ccache)
  if(SUMBRIX_CCACHE_PROGRAM)
    get_filename_component(sumbrix_cache_base "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
    set(sumbrix_launcher env CCACHE_BASEDIR=${sumbrix_cache_base} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${SUMBRIX_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${sumbrix_launcher})
    set(CMAKE_C_COMPILER_LAUNCHER ${sumbrix_launcher})
  else()
    message(STATUS "ccache is not installed: every file is compiled (`make test` installs it)")
  endif()
endif()
