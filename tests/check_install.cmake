# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix and checks what lands there. SUFFIX is the target's
# executable suffix, EMULATOR the command a cross build's programs run under (both may be empty).
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file bin/curvfit${SUFFIX} share/man/man1/curvfit.1 share/doc/curvfit/examples/README.md
             share/doc/curvfit/examples/line.xy share/doc/curvfit/examples/line.report)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
execute_process(COMMAND ${EMULATOR} "${PREFIX}/bin/curvfit${SUFFIX}" RESULT_VARIABLE status OUTPUT_VARIABLE console)
# execute_process turns CR LF into LF; the end-to-end tests check the bytes themselves.
if(NOT status EQUAL 1 OR
   NOT console MATCHES "^Usage: curvfit min_index max_index inputfile outputfile\r?\n1\r?\n$")
  message(FATAL_ERROR "the installed curvfit answered ${status}: ${console}")
endif()
file(READ "${PREFIX}/share/man/man1/curvfit.1" page)
file(READ "${CMAKE_CURRENT_LIST_DIR}/../doc/curvfit.1" source)
if(NOT page STREQUAL source)
  message(FATAL_ERROR "the installed manual page differs from doc/curvfit.1")
endif()

# curvfit-scan, when the build has it (it needs Eigen): the program and its manual page.
if(EXISTS "${BUILD_DIR}/curvfit-scan${SUFFIX}")
  foreach(file bin/curvfit-scan${SUFFIX} share/man/man1/curvfit-scan.1)
    if(NOT EXISTS "${PREFIX}/${file}")
      message(FATAL_ERROR "not installed: ${file}")
    endif()
  endforeach()
  execute_process(COMMAND ${EMULATOR} "${PREFIX}/bin/curvfit-scan${SUFFIX}" --version
                  RESULT_VARIABLE status OUTPUT_VARIABLE version)
  if(NOT status EQUAL 0 OR NOT version MATCHES "^curvfit-scan [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "the installed curvfit-scan answered ${status}: ${version}")
  endif()
endif()
