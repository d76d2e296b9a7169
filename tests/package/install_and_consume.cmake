# cmake -P script: installs BUILD_DIR into a fresh prefix, moves the prefix, and builds and
# runs every program of CONSUMERS against it, once with find_package and once with
# pkg-config; then builds the project from SOURCE_DIR as a subproject of SUBPROJECT. Any step
# that fails stops the script with the step's output. A program whose folder holds
# <name>.script uses the hosts: it is linked with tesseral-app too and runs
# headless with that script (whose expect lines must hold), in a folder of its own.

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out
    WORKING_DIRECTORY ${run_dir})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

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

string(REPLACE "|" ";" CONSUMERS "${CONSUMERS}")
foreach(consumer IN LISTS CONSUMERS)
  get_filename_component(name ${consumer} NAME)
  set(packages tesseral)
  set(args "")
  if(EXISTS ${consumer}/${name}.script)
    set(packages tesseral-app tesseral)
    set(args --script ${consumer}/${name}.script)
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
  run("running ${name} (find_package)" ${programs} ${args})
  message(STATUS "${name} with find_package: ${last_output}")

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
  run("running ${name} (pkg-config)" ${program} ${args})
  message(STATUS "${name} with pkg-config: ${last_output}")
  set(run_dir ${WORK_DIR})
endforeach()

set(bin ${WORK_DIR}/subproject)
run("configuring the subproject" ${CMAKE_COMMAND} -S ${SUBPROJECT} -B ${bin} -G ${GENERATOR}
  -DCMAKE_CXX_COMPILER=${CXX} -DTESSERAL_SOURCE_DIR=${SOURCE_DIR}
  "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
run("building the subproject" ${CMAKE_COMMAND} --build ${bin} --parallel ${cores})
run("running the subproject" ${bin}/subproject)
message(STATUS "as a subproject: ${last_output}")
