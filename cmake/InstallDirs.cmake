# Where the installed program and its private files go, under the prefix. Set before the
# platform is configured: the program finds its print module relative to its own folder.
include(GNUInstallDirs)

# Games live in games/ under the prefix (/usr/games, /usr/local/games), which Debian's default
# PATH holds for every user; the launcher runs the command by name.
set(SUMBRIX_INSTALL_GAMESDIR games CACHE STRING "Folder under the prefix for the program")
# The print module (hosts/desktop/print_module.h) is the program's alone, so it goes in a
# private folder of the architecture's library folder, which no library search looks in.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(SUMBRIX_DEFAULT_PKGLIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/sumbrix)
else()
  set(SUMBRIX_DEFAULT_PKGLIBDIR ${CMAKE_INSTALL_LIBDIR}/sumbrix)
endif()
set(SUMBRIX_INSTALL_PKGLIBDIR ${SUMBRIX_DEFAULT_PKGLIBDIR} CACHE STRING
  "Folder under the prefix for the program's private modules")
foreach(dir SUMBRIX_INSTALL_GAMESDIR SUMBRIX_INSTALL_PKGLIBDIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} is a folder under the prefix, not an absolute path: ${${dir}}")
  endif()
endforeach()
# The module's folder as the installed program sees it from its own.
file(RELATIVE_PATH SUMBRIX_PKGLIBDIR_FROM_GAMESDIR
  /prefix/${SUMBRIX_INSTALL_GAMESDIR} /prefix/${SUMBRIX_INSTALL_PKGLIBDIR})
set(SUMBRIX_PRINT_MODULE_FILE sumbrix-print.so)
