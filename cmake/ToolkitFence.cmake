# Fails when one of the files named in LIST (one path a line) includes a toolkit's header or a host's (hosts/): the
# core of the platform and the game reach Qt, SDL, X11, Wayland, fontconfig and the browser only through
# platform/host.h.
# Writes STAMP when every file is clean.
set(pattern "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]+|Qt[A-Za-z]*/[^>\"]*|SDL[^>\"]*|X11/[^>\"]*|xcb/[^>\"]*|wayland-[^>\"]*|fontconfig/[^>\"]*|emscripten[^>\"]*|hosts/[^>\"]*)[>\"]")
file(STRINGS "${LIST}" files)
set(found "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "${pattern}")
  foreach(line IN LISTS lines)
    string(APPEND found "\n  ${file}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "a toolkit or host header included by the platform core or the game "
                      "(the core and the game reach them through platform/host.h):${found}")
endif()
file(TOUCH "${STAMP}")
