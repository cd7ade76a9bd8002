# SPDX-License-Identifier: MIT
# WebAssembly with Debian's emscripten (em++ and its system libraries, built already, in
# /usr/share/emscripten). The programs are JavaScript files with their .wasm beside them, run
# under node as command-line programs: the tests run them through CTest's cross-compiling
# emulator, Debian's nodejs.
set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node)
include(${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake)

# C++ as on the other systems: exceptions caught (emscripten's default aborts at a throw), and
# what its libc++ 13 lacks of the C++20 library given by a header of our own (the project links
# the library that defines its double conversions).
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -include ${CMAKE_CURRENT_LIST_DIR}/libcxx13/backports.h")
# Programs for node: its file system for theirs (NODERAWFS), the exit status passed on when
# main returns or exit is called (EXIT_RUNTIME), memory grown as a large data set needs it, and
# the WebAssembly compiled before main starts, from the file beside the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fexceptions -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0")

# em++ runs its JavaScript optimiser under node, which needs Debian's acorn (node-acorn, in
# /usr/share/nodejs): a node not from Debian does not look there by itself, so every compile
# and link is told where it is.
find_path(CURVFIT_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(CURVFIT_NODE_MODULES)
  set(ENV{NODE_PATH} ${CURVFIT_NODE_MODULES})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${CURVFIT_NODE_MODULES})
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${CURVFIT_NODE_MODULES})
endif()
