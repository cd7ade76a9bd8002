# SPDX-License-Identifier: MIT
# The layering check on small source trees made here, each with one way to climb or cross the
# rooms that a careless check would let through: it must fail on each, naming the file, the line
# and the include as written, and pass on a tree whose includes all look down, system headers
# among them.
# Usage: cmake -DCHECK=check_layering.cmake -DSCRATCH=<folder> -P check_layering_fixtures.cmake
include("${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cmake")
curvfit_scratch_folder(SCRATCH "${SCRATCH}")
set(failures "")

# tree(NAME FILE TEXT [FILE TEXT]...): the files of the tree NAME, each holding its TEXT.
function(tree name)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs file text)
    file(WRITE "${SCRATCH}/${name}/${file}" "// SPDX-License-Identifier: MIT\n${text}\n")
  endwhile()
endfunction()

# expect(NAME STATUS MESSAGE): the check of the tree NAME ends with STATUS (0 or 1), saying
# MESSAGE (a plain text, not a pattern).
function(expect name status expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${SCRATCH}/${name}" -P "${CHECK}"
                  RESULT_VARIABLE got OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # CMake wraps the lines of an error message: compared with every run of blanks one blank.
  string(REGEX REPLACE "[ \t\n]+" " " flowed "${output}")
  string(REGEX REPLACE "[ \t\n]+" " " expected "${expected}")
  string(FIND "${flowed}" "${expected}" at)
  if(NOT got EQUAL status OR at EQUAL -1)
    string(APPEND failures "${name}: expected status ${status} and \"${expected}\", got "
           "status ${got}:\n${output}\n")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()

tree(sound
  fit/search.cpp "#include \"fit/search.h\"\n#include <vector>\n#include <sys/stat.h>"
  fit/search.h "#include \"workspace.h\"\n#include <text/utf8.h>"
  plot/run.cpp "#include <picture/plot.h>\n#include \"../fit/search.h\""
  python/module.cpp "#include <pybind11/pybind11.h>\n#include <gtest/gtest.h>\n#include \"plot/x.h\"")
expect(sound 0 "4 files include only rooms below their own")

tree(angle fit/search.cpp "#include <vector>\n#include <picture/plot.h>")
expect(angle 1 "fit/search.cpp:3: includes <picture/plot.h>: picture is not below fit")

tree(angle_across plot/run.cpp "#  include <scan/run.h>")
expect(angle_across 1 "plot/run.cpp:2: includes <scan/run.h>: scan is not below plot")

tree(climbing fit/search.cpp "#include \"fit/../picture/plot.h\"")
expect(climbing 1 "fit/search.cpp:2: includes \"fit/../picture/plot.h\": picture is not below fit")

tree(climbing_angle data/reader.cpp "#include <fit/../report/report_writer.h>")
expect(climbing_angle 1
       "data/reader.cpp:2: includes <fit/../report/report_writer.h>: report is not below data")

tree(relative fit/search.h "#include \"./../ranges/range_scan.h\"")
expect(relative 1 "fit/search.h:2: includes \"./../ranges/range_scan.h\": ranges is not below fit")

tree(outside fit/search.h "#include \"fit/../../tests/test_files.h\"")
expect(outside 1 "fit/search.h:2: includes \"fit/../../tests/test_files.h\", outside src/")

# No source file: a wrong path, or a folder of other files, checks nothing and fails.
file(MAKE_DIRECTORY "${SCRATCH}/empty")
file(WRITE "${SCRATCH}/empty/README.md" "no sources here\n")
expect(empty 1 "no .h or .cpp file under ${SCRATCH}/empty: nothing to check")
expect(no_such_folder 1 "no .h or .cpp file under ${SCRATCH}/no_such_folder: nothing to check")

if(failures)
  message(FATAL_ERROR "the layering check let through or refused the wrong trees:\n${failures}")
endif()
message(STATUS "the layering check refused each bad tree with its message")
curvfit_remove_scratch_folder("${SCRATCH}")
