# The installed package: the library, its public headers under include/tesseral/, a CMake
# package (find_package(tesseral CONFIG)) and a pkg-config file, all relocatable; with the
# hosts built, also the hosts as components (tesseral::headless, tesseral::sdl, tesseral::app,
# ...), their headers under include/tesseral/hosts/ and a pkg-config file each; from the web
# build, the browser host and app, the page's template and tesseral_add_web_page.
include(CMakePackageConfigHelpers)

set(TESSERAL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tesseral)

install(TARGETS tesseral EXPORT tesseralTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/tesseral/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tesseral
  FILES_MATCHING PATTERN "*.h" PATTERN hosts EXCLUDE PATTERN app.h EXCLUDE)
# The application's front door (app.h) needs the hosts: it comes with them.
install(EXPORT tesseralTargets NAMESPACE tesseral:: DESTINATION ${TESSERAL_CMAKE_DIR})

# The headers of the host folders named, under tesseral/hosts/<folder>, and the application
# entry's header beside the toolkit's.
function(tesseral_install_host_headers)
  foreach(folder IN LISTS ARGN)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/tesseral/hosts/${folder}/
      DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tesseral/hosts/${folder}
      FILES_MATCHING PATTERN "*.h" PATTERN page EXCLUDE)  # browser/page/ holds no header
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/src/tesseral/app.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tesseral)
endfunction()

# The host libraries named, as the export set tesseral<set>Targets.
function(tesseral_install_export set)
  install(TARGETS ${ARGN} EXPORT tesseral${set}Targets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT tesseral${set}Targets NAMESPACE tesseral:: DESTINATION ${TESSERAL_CMAKE_DIR})
endfunction()

# Under Emscripten: the browser host and the application's frame on the parts it uses, the
# page's template and tesseral_add_web_page.
if(EMSCRIPTEN)
  tesseral_install_export(Host tesseral_common tesseral_saving tesseral_window)
  tesseral_install_export(Browser tesseral_browser tesseral_app)
  tesseral_install_host_headers(common saving window browser)
  install(FILES ${PROJECT_SOURCE_DIR}/src/tesseral/hosts/command_line/app_options.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tesseral/hosts/command_line)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/tesseral_web_page.cmake
    ${PROJECT_SOURCE_DIR}/src/tesseral/hosts/browser/page/index.html.in
    DESTINATION ${TESSERAL_CMAKE_DIR})
endif()

# The hosts, in three export sets by what a consumer then needs: nothing but the standard
# library, or it and POSIX (common, saving, memory, the window-host kit), libpng and giflib (files, headless, the
# command line), and SDL2 besides (sdl, app).
if(TESSERAL_BUILD_HOSTS AND NOT EMSCRIPTEN)
  tesseral_install_export(Host tesseral_common tesseral_saving tesseral_memory tesseral_window)
  tesseral_install_export(Headless tesseral_files tesseral_headless tesseral_command_line)
  tesseral_install_export(Sdl tesseral_sdl tesseral_app)
  tesseral_install_host_headers(common saving memory files headless window sdl command_line)
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/tesseralConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/tesseralConfig.cmake
  INSTALL_DESTINATION ${TESSERAL_CMAKE_DIR})
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/tesseralConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tesseralConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/tesseralConfigVersion.cmake
  DESTINATION ${TESSERAL_CMAKE_DIR})

# pkg-config finds the prefix from where the file lies, so the package can be installed with
# --prefix anywhere; only an absolute library folder is written as it is.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(TESSERAL_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH TESSERAL_PC_UP "/root/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/root")
  string(REGEX REPLACE "/$" "" TESSERAL_PC_UP "${TESSERAL_PC_UP}")
  set(TESSERAL_PC_PREFIX "\${pcfiledir}/${TESSERAL_PC_UP}")
endif()
# One file per package: its name, what it requires, its libraries.
function(tesseral_pkg_config name description requires libs)
  set(PC_NAME ${name})
  set(PC_DESCRIPTION ${description})
  set(PC_REQUIRES ${requires})
  set(PC_LIBS ${libs})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/tesseral.pc.in
    ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()

tesseral_pkg_config(tesseral
  "Mouse-driven user interfaces on a 640x480 16-colour planar screen (C++20)" "" "-ltesseral")
if(TESSERAL_BUILD_HOSTS AND NOT EMSCRIPTEN)
  # Each requires the packages beneath it, so that pkg-config puts the libraries in the order
  # a static link needs.
  tesseral_pkg_config(tesseral-common "What the TESSERAL hosts share" "tesseral"
    "-ltesseral_common")
  tesseral_pkg_config(tesseral-saving
    "A TESSERAL program's files replaced atomically (KeptFile, AtomicFile)" "tesseral"
    "-ltesseral_saving")
  tesseral_pkg_config(tesseral-memory "The TESSERAL in-memory host" "tesseral-common"
    "-ltesseral_memory")
  tesseral_pkg_config(tesseral-files "TESSERAL screenshots (PNG) and recordings (GIF)"
    "tesseral-common tesseral-saving libpng zlib libgif" "-ltesseral_files")
  tesseral_pkg_config(tesseral-headless "The TESSERAL headless host: a program run by a script"
    "tesseral-files" "-ltesseral_headless")
  tesseral_pkg_config(tesseral-window
    "The TESSERAL window-host kit: what every window host shares, no window system"
    "tesseral-common" "-ltesseral_window")
  tesseral_pkg_config(tesseral-sdl "The TESSERAL SDL host: a program in an SDL2 window"
    "tesseral-window tesseral-files sdl2 x11" "-ltesseral_sdl")
  tesseral_pkg_config(tesseral-command-line
    "The command line of every TESSERAL program, the window opened by the caller"
    "tesseral-headless" "-ltesseral_command_line")
  tesseral_pkg_config(tesseral-app
    "A TESSERAL program's command line: a window, a script, the options of every program"
    "tesseral-command-line tesseral-sdl tesseral-saving" "-ltesseral_app")
endif()
