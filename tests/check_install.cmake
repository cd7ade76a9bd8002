# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix and checks what lands there. SUFFIX is the target's
# executable suffix, EMULATOR the command a cross build's programs run under (both may be
# empty); BINDIR and DOCDIR are where the programs and their documents go under the prefix,
# and WINDOWS says whether it is the flat Windows folder (else manual pages are compressed).
include("${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cmake")
curvfit_scratch_folder(PREFIX "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
set(files ${BINDIR}/curvfit${SUFFIX} ${DOCDIR}/examples/README.md ${DOCDIR}/examples/line.xy
          ${DOCDIR}/examples/line.report)
if(WINDOWS)
  list(APPEND files ${DOCDIR}/README.txt ${DOCDIR}/LICENSE.txt)
else()
  list(APPEND files share/man/man1/curvfit.1.gz ${DOCDIR}/README.md ${DOCDIR}/copyright
       ${DOCDIR}/changelog.gz share/bash-completion/completions/curvfit)
endif()
foreach(file IN LISTS files)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
execute_process(COMMAND ${EMULATOR} "${PREFIX}/${BINDIR}/curvfit${SUFFIX}" RESULT_VARIABLE status OUTPUT_VARIABLE console)
# execute_process turns CR LF into LF; the end-to-end tests check the bytes themselves.
if(NOT status EQUAL 1 OR
   NOT console MATCHES "^Usage: curvfit min_index max_index inputfile outputfile\r?\n1\r?\n$")
  message(FATAL_ERROR "the installed curvfit answered ${status}: ${console}")
endif()
if(NOT WINDOWS)
  execute_process(COMMAND "${GZIP}" -dc "${PREFIX}/share/man/man1/curvfit.1.gz" OUTPUT_VARIABLE page)
  file(READ "${CMAKE_CURRENT_LIST_DIR}/../doc/curvfit.1" source)
  if(NOT page STREQUAL source)
    message(FATAL_ERROR "the installed manual page differs from doc/curvfit.1")
  endif()
endif()

# curvfit-scan: the program and its manual page.
set(files ${BINDIR}/curvfit-scan${SUFFIX})
if(NOT WINDOWS)
  list(APPEND files share/man/man1/curvfit-scan.1.gz
       share/bash-completion/completions/curvfit-scan)
endif()
foreach(file IN LISTS files)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
execute_process(COMMAND ${EMULATOR} "${PREFIX}/${BINDIR}/curvfit-scan${SUFFIX}" --version
                RESULT_VARIABLE status OUTPUT_VARIABLE version)
if(NOT status EQUAL 0 OR NOT version MATCHES "^curvfit-scan [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "the installed curvfit-scan answered ${status}: ${version}")
endif()
curvfit_remove_scratch_folder("${PREFIX}")
