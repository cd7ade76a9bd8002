# SPDX-License-Identifier: MIT
# Fails when a file under src/ includes a header from a room above its own or from another
# program's folder, naming the file and line: quoted includes and angle ones alike (an angle
# include names a room by its first folder, <picture/picture.h>; any other, such as <vector> or
# <pybind11/pybind11.h>, is the system's), each path normalised first ("fit/../picture/picture.h"
# is picture's header). It fails too when it finds no source file at all: a wrong path checks
# nothing. The rooms, from the ground floor up; rooms on one
# floor do not include each other, and no room includes a program.
#   0 text       UTF-8, quoting, plain numbers, JSON text, MS-DOS line ends
#   1 platform   file names, the Windows entry, output files, the same-file check
#   1 fit        workspace, evaluation, search, exact powers
#   2 data       the data file reader, its number syntax and refusals
#   2 report     writer, parser, number format and layout
#   2 reference  least squares and the figures of merit
#   3 picture    a report drawn as SVG
#   3 ranges     every power range searched and ranked
#   3 render     a picture's format by its name, its SVG rendered into PNG or PDF
#   4 companion  what curvfit-plot and curvfit-scan share: data read with warnings, messages
#   5 curvfit plot scan   the three programs, which never include one another
#   6 python     the Python module, one more client of the rooms
#   6 web        the page's WebAssembly module, which runs the three programs
set(floor_text 0)
set(floor_platform 1)
set(floor_fit 1)
set(floor_data 2)
set(floor_report 2)
set(floor_reference 2)
set(floor_picture 3)
set(floor_ranges 3)
set(floor_render 3)
set(floor_companion 4)
set(floor_curvfit 5)
set(floor_plot 5)
set(floor_scan 5)
set(floor_python 6)
set(floor_web 6)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<src folder> -P check_layering.cmake")
endif()
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
if(NOT files)
  message(FATAL_ERROR "no .h or .cpp file under ${SOURCE_DIR}: nothing to check")
endif()
set(faults "")
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" room "${file}")
  if(NOT DEFINED floor_${room})
    string(APPEND faults "${file}: the folder ${room} is no room of the layering\n")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      set(written "\"${header}\"")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      set(written "<${header}>")
      cmake_path(SET first NORMALIZE "${header}")
      string(REGEX MATCH "^[^/]+" first "${first}")
      if(NOT first STREQUAL ".." AND NOT DEFINED floor_${first})
        continue()  # the system's header or a library's
      endif()
    else()
      continue()
    endif()
    if(header MATCHES "^(\\./)*\\.\\./")
      # A path relative to the including file, as the installed headers name one another:
      # the room is the folder it leads to.
      get_filename_component(folder "${file}" DIRECTORY)
      set(header "${folder}/${header}")
    endif()
    # The header the path leads to, whatever "." and ".." it goes through.
    cmake_path(SET header NORMALIZE "${header}")
    if(header MATCHES "^\\.\\./")
      string(APPEND faults "${file}:${number}: includes ${written}, outside src/\n")
      continue()
    endif()
    if(NOT header MATCHES "^([^/]+)/")
      continue()  # a header beside the including one, or one the build generates
    endif()
    set(target "${CMAKE_MATCH_1}")
    if(target STREQUAL room)
      continue()
    endif()
    if(NOT DEFINED floor_${target})
      string(APPEND faults "${file}:${number}: includes ${written} from ${target}, no room\n")
    elseif(NOT floor_${target} LESS floor_${room})
      string(APPEND faults "${file}:${number}: includes ${written}: ${target} is not below ${room}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "includes that climb or cross:\n${faults}")
endif()
list(LENGTH files count)
message(STATUS "${count} files include only rooms below their own")
