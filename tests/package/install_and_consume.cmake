# cmake -P script: installs BUILD_DIR into a fresh prefix, moves the prefix, and builds and
# runs every program of CONSUMERS against it, once with find_package and once with
# pkg-config; then builds the project from SOURCE_DIR as a subproject of SUBPROJECT. Any step
# that fails stops the script with the step's output. A program whose folder holds
# <name>.script or <name>-*.script uses the hosts: it is linked with tesseral-app too and
# runs headless with each of those scripts in turn, by their names' order (their expect
# lines must hold), all in one folder of its own, so that a script sees what the ones
# before it left.

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out
    WORKING_DIRECTORY ${run_dir})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

# Runs `program` with each of `scripts` in turn (once without arguments when there are none).
# A program with scripts has the command line of every program: --help names the options,
# and each script's shots land in the --out folder.
macro(run_scripts what program)
  if(scripts)
    run("${what} --help" ${program} --help)
    foreach(option --script --out --gif --scale --fullscreen --record --version)
      if(NOT last_output MATCHES "${option}")
        message(FATAL_ERROR "${what} --help does not name ${option}:\n${last_output}")
      endif()
    endforeach()
    foreach(script IN LISTS scripts)
      get_filename_component(script_name ${script} NAME)
      run("running ${what} with ${script_name}" ${program} --script ${script} --out shots)
      message(STATUS "${what}, ${script_name}: ${last_output}")
      file(STRINGS ${script} shots REGEX "^shot ")
      foreach(shot IN LISTS shots)
        string(REGEX REPLACE "^shot +" "" shot "${shot}")
        if(NOT EXISTS ${run_dir}/shots/${shot})
          message(FATAL_ERROR "${what} with ${script_name} wrote no shots/${shot}")
        endif()
      endforeach()
    endforeach()
  else()
    run("running ${what}" ${program})
    message(STATUS "${what}: ${last_output}")
  endif()
endmacro()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(run_dir ${WORK_DIR})
set(installed ${WORK_DIR}/installed)
set(prefix ${WORK_DIR}/moved)
run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${installed})
# Installed in one place and used from another: nothing may remember the first.
file(RENAME ${installed} ${prefix})

foreach(header tesseral/tesseral.h tesseral/app.h tesseral/widgets/menus.h
    tesseral/core/toolkit.h tesseral/hosts/headless/headless_run.h
    tesseral/hosts/sdl/window_run.h)
  if(NOT EXISTS ${prefix}/include/${header})
    message(FATAL_ERROR "not installed: include/${header}")
  endif()
endforeach()
file(GLOB_RECURSE pc_files ${prefix}/*/tesseral.pc)
list(LENGTH pc_files pc_count)
if(NOT pc_count EQUAL 1)
  message(FATAL_ERROR "expected one tesseral.pc under ${prefix}, found: ${pc_files}")
endif()
get_filename_component(pc_dir ${pc_files} DIRECTORY)

find_program(PKG_CONFIG pkg-config REQUIRED)

# Every installed header, as an outside build includes them (-I, not as system headers, so
# that their warnings show): no warning with GCC and Clang at C++20 and C++23, the option
# structs filled with designated initialisers that leave fields out; below C++20 a build
# that includes either front door, alone, stops at once, saying so.
file(GLOB_RECURSE headers RELATIVE ${prefix}/include ${prefix}/include/tesseral/*.h)
list(SORT headers)
set(source "")
foreach(header IN LISTS headers)
  string(APPEND source "#include <${header}>\n")
endforeach()
file(READ ${SOURCE_DIR}/tests/package/headers/options.cpp options)
file(WRITE ${WORK_DIR}/headers.cpp "${source}${options}")
set(front_doors tesseral app)
foreach(door IN LISTS front_doors)
  file(WRITE ${WORK_DIR}/front_door_${door}.cpp "#include <tesseral/${door}.h>\n")
endforeach()
set(compilers "")
foreach(compiler g++ clang++)
  find_program(found_${compiler} ${compiler})
  if(found_${compiler})
    list(APPEND compilers ${found_${compiler}})
  endif()
endforeach()
# The window host's headers name SDL's: its include folder, from its own pkg-config file.
run("pkg-config sdl2" ${PKG_CONFIG} --cflags sdl2)
string(STRIP "${last_output}" sdl_flags)
separate_arguments(sdl_flags UNIX_COMMAND "${sdl_flags}")
foreach(compiler IN LISTS compilers)
  foreach(standard c++20 c++2b)
    run("the installed headers with ${compiler} -std=${standard}" ${compiler} -std=${standard}
      -Wall -Wextra -Wpedantic -Werror -fsyntax-only -I${prefix}/include ${sdl_flags}
      ${WORK_DIR}/headers.cpp)
  endforeach()
  foreach(door IN LISTS front_doors)
    execute_process(COMMAND ${compiler} -std=c++17 -fsyntax-only -I${prefix}/include
      ${WORK_DIR}/front_door_${door}.cpp RESULT_VARIABLE rc OUTPUT_VARIABLE out
      ERROR_VARIABLE out)
    string(REGEX MATCHALL "error:" errors "${out}")
    list(LENGTH errors error_count)
    if(rc EQUAL 0 OR NOT out MATCHES "needs C\\+\\+20" OR NOT error_count EQUAL 1)
      message(FATAL_ERROR "<tesseral/${door}.h> with ${compiler} -std=c++17 should stop at "
        "once with one error saying that C++20 is needed:\n${out}")
    endif()
  endforeach()
endforeach()

string(REPLACE "|" ";" CONSUMERS "${CONSUMERS}")
foreach(consumer IN LISTS CONSUMERS)
  get_filename_component(name ${consumer} NAME)
  set(packages tesseral)
  # Its scripts, <name>.script or <name>-*.script, run one after another in one folder.
  file(GLOB scripts ${consumer}/${name}.script ${consumer}/${name}-*.script)
  list(SORT scripts)
  if(scripts)
    set(packages tesseral-app tesseral)
  endif()

  # find_package, with the compiler's own default standard: the target brings C++20.
  set(bin ${WORK_DIR}/${name}-cmake)
  run("configuring ${name}" ${CMAKE_COMMAND} -S ${consumer} -B ${bin} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix}
    "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
  run("building ${name}" ${CMAKE_COMMAND} --build ${bin})
  file(GLOB_RECURSE programs LIST_DIRECTORIES false ${bin}/${name})
  set(run_dir ${WORK_DIR}/${name}-cmake-run)
  file(MAKE_DIRECTORY ${run_dir})
  run_scripts("${name} (find_package)" ${programs})

  # pkg-config, compiled by hand.
  set(ENV{PKG_CONFIG_PATH} ${pc_dir})
  run("pkg-config" ${PKG_CONFIG} --cflags --libs ${packages})
  string(STRIP "${last_output}" pc_flags)
  separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
  separate_arguments(extra UNIX_COMMAND "${FLAGS}")
  set(program ${WORK_DIR}/${name}-pkg-config)
  run("compiling ${name} with pkg-config" ${CXX} -std=c++20 ${extra} ${consumer}/main.cpp
    -o ${program} ${pc_flags})
  set(run_dir ${WORK_DIR}/${name}-pkg-config-run)
  file(MAKE_DIRECTORY ${run_dir})
  run_scripts("${name} (pkg-config)" ${program})
  set(run_dir ${WORK_DIR})
endforeach()

# The programs that make a web page (tesseral_add_web_page in their CMakeLists.txt), built
# with emcmake against the web build's install, moved as well, with no NODE_PATH set.
if(WEB_BUILD AND EXISTS ${WEB_BUILD}/CMakeCache.txt)
  find_program(EMCMAKE emcmake REQUIRED)
  set(web_installed ${WORK_DIR}/web-installed)
  set(web_prefix ${WORK_DIR}/web-moved)
  run("installing the web build" ${CMAKE_COMMAND} --install ${WEB_BUILD} --prefix ${web_installed})
  file(RENAME ${web_installed} ${web_prefix})
  foreach(consumer IN LISTS CONSUMERS)
    file(READ ${consumer}/CMakeLists.txt lists)
    if(NOT lists MATCHES "tesseral_add_web_page")
      continue()
    endif()
    get_filename_component(name ${consumer} NAME)
    set(bin ${WORK_DIR}/${name}-web)
    run("configuring ${name}'s web page" ${CMAKE_COMMAND} -E env --unset=NODE_PATH
      ${EMCMAKE} ${CMAKE_COMMAND} -S ${consumer} -B ${bin} -DCMAKE_BUILD_TYPE=Release
      -Dtesseral_DIR=${web_prefix}/lib/cmake/tesseral)
    run("building ${name}'s web page" ${CMAKE_COMMAND} -E env --unset=NODE_PATH
      ${CMAKE_COMMAND} --build ${bin})
    foreach(file index.html ${name}.js ${name}.wasm)
      if(NOT EXISTS ${bin}/site/${file})
        message(FATAL_ERROR "${name}'s web page has no ${file} in ${bin}/site")
      endif()
    endforeach()
    message(STATUS "${name}'s web page: ${bin}/site")
  endforeach()
elseif(WEB_BUILD)
  message(STATUS "no web build in ${WEB_BUILD} (make web): the web pages are not built")
endif()

set(bin ${WORK_DIR}/subproject)
run("configuring the subproject" ${CMAKE_COMMAND} -S ${SUBPROJECT} -B ${bin} -G ${GENERATOR}
  -DCMAKE_CXX_COMPILER=${CXX} -DTESSERAL_SOURCE_DIR=${SOURCE_DIR}
  "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
run("building the subproject" ${CMAKE_COMMAND} --build ${bin} --parallel ${cores})
run("running the subproject" ${bin}/subproject)
message(STATUS "as a subproject: ${last_output}")
