# tesseral_add_web_page(<target> [TITLE <title>] [DIRECTORY <dir>])
#
# Makes the program <target> (an executable whose main calls hosts::RunFromCommandLine,
# linked with tesseral::app) a web page in one step: <dir>/index.html, the page titled
# <title>, loads <dir>/<name>.js and <dir>/<name>.wasm, <name> being the target's output
# name. <title> is the target's name unless given, <dir> ${CMAKE_CURRENT_BINARY_DIR}/site.
# Only under Emscripten (emcmake cmake ...).
#
# tesseral_web_link_node_path(<target>)
#
# Runs the link of <target> with NODE_PATH at the Node modules of emcc's optimiser, which
# Debian keeps outside Node's own path, unless NODE_PATH is set; tesseral_add_web_page does
# it for its program, the demo's page for its own. That needs CMake 3.21 (the link's
# launcher); below it, the configure stops and says so.

function(tesseral_web_link_node_path target)
  if(DEFINED ENV{NODE_PATH})
    return()
  endif()
  foreach(folder /usr/share/nodejs /usr/lib/nodejs)
    if(EXISTS ${folder}/acorn)
      # CMake before 3.21 would ignore the launcher, and the link would fail.
      if(CMAKE_VERSION VERSION_LESS 3.21)
        message(FATAL_ERROR "${target}'s web page: emcc's optimiser needs "
          "NODE_PATH=${folder}, which CMake sets for the link only from 3.21 on (this is "
          "${CMAKE_VERSION}): use CMake 3.21 or newer, or set NODE_PATH=${folder} for the "
          "configure and the build")
      endif()
      set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER
        ${CMAKE_COMMAND} -E env NODE_PATH=${folder})
      return()
    endif()
  endforeach()
endfunction()

function(tesseral_add_web_page target)
  cmake_parse_arguments(PARSE_ARGV 1 PAGE "" "TITLE;DIRECTORY" "")
  if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "tesseral_add_web_page(${target}): a web page is built with "
      "Emscripten: configure with emcmake cmake")
  endif()
  if(PAGE_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tesseral_add_web_page(${target}): unknown arguments "
      "${PAGE_UNPARSED_ARGUMENTS} (TITLE and DIRECTORY are known)")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "tesseral_add_web_page(${target}): no such target")
  endif()
  if(NOT DEFINED PAGE_TITLE)
    set(PAGE_TITLE ${target})
  endif()
  if(NOT PAGE_DIRECTORY)
    set(PAGE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/site)
  endif()
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set_target_properties(${target} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${PAGE_DIRECTORY})

  # The page: the title as HTML text, the script by its file's name.
  string(REPLACE "&" "&amp;" TESSERAL_PAGE_TITLE "${PAGE_TITLE}")
  string(REPLACE "<" "&lt;" TESSERAL_PAGE_TITLE "${TESSERAL_PAGE_TITLE}")
  string(REPLACE ">" "&gt;" TESSERAL_PAGE_TITLE "${TESSERAL_PAGE_TITLE}")
  set(TESSERAL_PAGE_SCRIPT ${name}.js)
  # Installed, the template lies beside this file; in the source tree, with the browser host.
  set(template ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/index.html.in)
  if(NOT EXISTS ${template})
    set(template
      ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src/tesseral/hosts/browser/page/index.html.in)
  endif()
  configure_file(${template} ${PAGE_DIRECTORY}/index.html @ONLY)
  tesseral_web_link_node_path(${target})
endfunction()
