# SPDX-License-Identifier: MIT
# The compile and link options of curvfit's own targets, picked per compiler and platform.
# Every target the project defines calls curvfit_target_options; the options are PRIVATE, so
# a project that links curvfit::core never inherits them.
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

# Floating point exactly as written (IEEE doubles, no contraction into fused multiply-adds, no
# fast-math), so that every build gives the same bits; warnings on, as errors behind
# CURVFIT_WERROR.
if(MSVC)
  set(CURVFIT_COMPILE_OPTIONS /fp:precise /W4 $<$<BOOL:${CURVFIT_WERROR}>:/WX>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang-cl contracts within an expression even under /fp:precise.
    list(APPEND CURVFIT_COMPILE_OPTIONS /clang:-ffp-contract=off)
  endif()
elseif(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
  set(CURVFIT_COMPILE_OPTIONS
    -ffp-contract=off -fno-fast-math
    -Wall -Wextra -Wshadow -Wconversion -Wdouble-promotion
    $<$<BOOL:${CURVFIT_WERROR}>:-Werror>)
else()
  set(CURVFIT_COMPILE_OPTIONS "")
  message(WARNING "curvfit has no warning or floating-point options for the "
          "${CMAKE_CXX_COMPILER_ID} compiler: check that it neither contracts nor uses fast-math")
endif()

# Release builds of the programs carry their runtime in the executable: with a shared
# libstdc++ the start of the process (loading, relocating and faulting in the libraries) took
# longer than a whole small fit (bench/process_start.cpp measures it).
# Linux: a static position-independent executable (glibc, libstdc++ and libgcc inside, address
# randomisation kept) where the toolchain can link one, else the C++ runtime alone static. The
# program needs nothing glibc loads at run time (no name service, iconv or locale data).
# MinGW: libstdc++, libgcc and winpthread go into the .exe (the Windows DLLs stay shared), so
# it also runs without the MinGW DLLs beside it.
set(CURVFIT_STATIC_RUNTIME "")
set(CURVFIT_STATIC_PROGRAMS OFF)  # whether release programs need no shared library at all
if(MINGW)
  set(CURVFIT_STATIC_RUNTIME -static)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  # A static PIE needs every object compiled as position-independent, as the compiler does
  # by default on current distributions.
  check_cxx_source_compiles("#ifndef __PIE__\n#error not PIE\n#endif\nint main() {}"
                            CURVFIT_COMPILES_PIE)
  check_linker_flag(CXX -static-pie CURVFIT_LINKS_STATIC_PIE)
  if(CURVFIT_COMPILES_PIE AND CURVFIT_LINKS_STATIC_PIE)
    set(CURVFIT_STATIC_RUNTIME -static-pie)
    set(CURVFIT_STATIC_PROGRAMS ON)
  else()
    set(CURVFIT_STATIC_RUNTIME -static-libstdc++ -static-libgcc)
  endif()
endif()
# A program that loads a shared library (curvfit-plot and curvfit-scan load librsvg for a PNG
# or PDF) cannot be a static executable: it keeps only the C++ runtime static.
set(CURVFIT_SHARED_LIBRARIES_RUNTIME ${CURVFIT_STATIC_RUNTIME})
if(CURVFIT_STATIC_RUNTIME STREQUAL "-static-pie")
  set(CURVFIT_SHARED_LIBRARIES_RUNTIME -static-libstdc++ -static-libgcc)
endif()

# Gives a target of the project its compile options.
function(curvfit_target_options target)
  target_compile_options(${target} PRIVATE ${CURVFIT_COMPILE_OPTIONS})
  set_property(TARGET ${target} PROPERTY CURVFIT_OPTIONS_SET ON)
endfunction()

# Makes TARGET, a static library of src/ (a room, or a program's own code), one of the
# project's: its alias curvfit::NAME (NAME being the target's name without "curvfit_"), its
# sources' includes by paths from src/ ("fit/workspace.h"), C++20 for it and its users, and
# the project's options. Each room links only the rooms below it, PUBLIC only those its own
# headers include, so that the linker holds the layers the layering test reads.
function(curvfit_library target)
  string(REGEX REPLACE "^curvfit_" "" name ${target})
  add_library(curvfit::${name} ALIAS ${target})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>)
  target_compile_features(${target} PUBLIC cxx_std_20)
  curvfit_target_options(${target})
endfunction()

# The headers a library gives its users as <curvfit/ROOM/NAME.h> (each named relative to
# src/): in the build tree through one-line headers under the build folder that include the
# source's own, and installed (see curvfit_package.cmake) as themselves under
# include/curvfit/. The rooms' own code keeps including "ROOM/NAME.h" from src/.
function(curvfit_public_headers target)
  foreach(header IN LISTS ARGN)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/include/curvfit/${header} CONTENT
         "// Made by CMake: <curvfit/${header}> in the build tree is the source's own header.\n\
#include \"${PROJECT_SOURCE_DIR}/src/${header}\"\n")
  endforeach()
  target_include_directories(${target} INTERFACE
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endfunction()

# A program the project ships: its sources (its own library linked after this), the one
# entry of every program (main, or wmain taking the command line in UTF-16 on Windows), the
# project's options, the static runtime in release builds, and installed to bin/ (beside the
# documents on Windows). It is built at the top of the build folder, wherever it is defined.
#   curvfit_add_program(NAME SOURCE... [LOADS_SHARED_LIBRARIES BOOL])
# LOADS_SHARED_LIBRARIES true: the program loads shared libraries while it runs, so only its
# C++ runtime is static; it is then listed in the global property CURVFIT_SHARED_PROGRAMS.
function(curvfit_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LOADS_SHARED_LIBRARIES" "")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE curvfit_entry)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  curvfit_target_options(${name})
  set(runtime ${CURVFIT_STATIC_RUNTIME})
  if(arg_LOADS_SHARED_LIBRARIES)
    set(runtime ${CURVFIT_SHARED_LIBRARIES_RUNTIME})
    set_property(GLOBAL APPEND PROPERTY CURVFIT_SHARED_PROGRAMS ${name})
  endif()
  target_link_options(${name} PRIVATE "$<$<CONFIG:Release,MinSizeRel>:${runtime}>")
  if(MINGW)
    # Every program starts at wmain, which takes the command line in UTF-16. The linker's time
    # stamp stays out of the .exe, so that the same sources give the same bytes (and zip).
    target_link_options(${name} PRIVATE -municode -Wl,--no-insert-timestamp)
  endif()
  if(CURVFIT_INSTALL)
    install(TARGETS ${name} RUNTIME DESTINATION ${CURVFIT_INSTALL_BINDIR} COMPONENT runtime)
    if(EMSCRIPTEN)
      # The program's WebAssembly, which its JavaScript loads from the folder it is in.
      install(FILES $<TARGET_FILE_DIR:${name}>/${name}.wasm
              DESTINATION ${CURVFIT_INSTALL_BINDIR} COMPONENT runtime)
    endif()
  endif()
endfunction()

# Fails the configure when a compiled target of the project lacks curvfit_target_options:
# without them it would compute with the compiler's own floating-point defaults.
function(curvfit_check_target_options directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(options_set ${target} CURVFIT_OPTIONS_SET)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       AND NOT options_set)
      message(FATAL_ERROR "target ${target} in ${directory} needs curvfit_target_options()")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${subdirectory}" inside)
    if(inside)
      curvfit_check_target_options(${subdirectory})
    endif()
  endforeach()
endfunction()
