# Source files compiled several to a compiler run, for the builds that are only tested (the
# sanitizer builds): a compiler run's fixed cost (starting the compiler, the standard library's,
# Qt's and GoogleTest's headers) is paid once a batch instead of once a file. A batch file
# includes its files by their path from the source folder (CMake's own unity build names them by
# absolute path, so a clone elsewhere could not take another clone's compiled batches from the
# compiler cache), and is rewritten only when its list changes.

# sumbrix_batches(OUT NAME SOURCE...): the batch files, NAME_0.cpp, NAME_1.cpp..., eight sources
# each, written under the current build folder's batches/; their paths in OUT.
function(sumbrix_batches out name)
  set(files "")
  set(text "")
  set(count 0)
  set(sources ${ARGN})
  list(LENGTH sources total)
  foreach(src ${sources})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${src})
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    list(LENGTH files written)
    math(EXPR done "${written} * 8 + ${count}")
    if(count EQUAL 8 OR done EQUAL total)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/batches/${name}_${written}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "// Written by cmake/SourceBatches.cmake.\n${text}" @ONLY)
      list(APPEND files ${batch})
      set(text "")
      set(count 0)
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# sumbrix_batch_target(TARGET): in a sanitizer build, TARGET's C++ files from the source folder
# compiled in batches; its headers and generated files stay as they are. (Other builds are left
# alone: the player's program is compiled a file at a time.)
function(sumbrix_batch_target target)
  if(NOT SUMBRIX_SANITIZER)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(batched "")
  set(kept "")
  foreach(src ${sources})
    # (folders compared as paths, not as patterns: a folder's name may hold a '+' or a '.')
    set(in_source FALSE)
    set(in_build FALSE)
    if(IS_ABSOLUTE "${src}")
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${src}" NORMALIZE in_source)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${src}" NORMALIZE in_build)
    endif()
    if(src MATCHES "\\.cpp$" AND in_source AND NOT in_build)
      list(APPEND batched ${src})
    else()
      list(APPEND kept ${src})
    endif()
  endforeach()
  sumbrix_batches(batches ${target} ${batched})
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batches})
  # GCC takes a file a batch includes for a header, and a type in a nameless namespace there for
  # a header's mistake.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()
