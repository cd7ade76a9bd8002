# SPDX-License-Identifier: MIT
# Builds the Windows zip of the build folder, unpacks it into a fresh folder whose name holds
# a blank and a letter outside ASCII, checks that it holds what a Windows user needs, that the
# programs need no DLL but Windows' own and that the manual pages are well-formed, and runs
# each program from there under EMULATOR (Wine) on an example, comparing the files written
# with the shipped ones byte for byte. HTML says whether the build made the HTML manual pages;
# XMLLINT may be empty (the well-formedness check is then skipped).
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cmake")
curvfit_scratch_folder(SCRATCH "${SCRATCH}")
execute_process(COMMAND "${CPACK}" -G ZIP -B "${SCRATCH}" WORKING_DIRECTORY "${BUILD_DIR}"
                RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
set(name curvfit-${VERSION}-win64)
if(NOT status EQUAL 0 OR NOT EXISTS "${SCRATCH}/${name}.zip")
  message(FATAL_ERROR "cpack -G ZIP made no ${name}.zip (${status}):\n${log}")
endif()

set(unpacked "${SCRATCH}/unpacked here ü")
file(MAKE_DIRECTORY "${unpacked}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${SCRATCH}/${name}.zip"
                WORKING_DIRECTORY "${unpacked}" RESULT_VARIABLE status)
file(GLOB top RELATIVE "${unpacked}" "${unpacked}/*")
if(NOT status EQUAL 0 OR NOT top STREQUAL name)
  message(FATAL_ERROR "the zip does not unpack into the one folder ${name}: ${status} ${top}")
endif()
set(folder "${unpacked}/${name}")

set(programs curvfit curvfit-plot curvfit-scan)
set(expected README.txt LICENSE.txt CHANGELOG.txt examples/README.md)
foreach(example line quadratic inverse decay)
  list(APPEND expected examples/${example}.xy examples/${example}.report)
endforeach()
foreach(program IN LISTS programs)
  list(APPEND expected ${program}.exe)
  if(HTML)
    list(APPEND expected ${program}.html)
  endif()
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${folder}/${file}")
    message(FATAL_ERROR "the zip holds no ${name}/${file}")
  endif()
endforeach()
# The page, when the build ships one (CURVFIT_WEB_PAGE), in the folder web.
if(WEB_PAGE)
  include("${CMAKE_CURRENT_LIST_DIR}/web/shipped_page.cmake")
  curvfit_check_shipped_page("${WEB_PAGE}" "${folder}/web" "the zip")
endif()
# Only what a user of the programs needs: no DLL, library, header or CMake package.
file(GLOB_RECURSE extra RELATIVE "${folder}" "${folder}/*.dll" "${folder}/*.a" "${folder}/*.h"
     "${folder}/*.cmake")
if(extra)
  message(FATAL_ERROR "the zip holds files a user of the programs does not need: ${extra}")
endif()
# The licence and the README for Windows, with CR LF line ends for Notepad (read as hex digits:
# file(READ) drops carriage returns).
foreach(text "LICENSE.txt|MIT License\r\n\r\nCopyright (c) " "README.txt|curvfit ${VERSION} for Windows")
  string(REPLACE "|" ";" text "${text}")
  list(GET text 0 file)
  list(GET text 1 beginning)
  string(HEX "${beginning}" beginning)
  string(LENGTH "${beginning}" length)
  math(EXPR length "${length} / 2")
  file(READ "${folder}/${file}" found LIMIT ${length} HEX)
  file(READ "${folder}/${file}" whole HEX)
  string(REGEX MATCHALL "0d0a|.." bytes "${whole}")
  if(NOT found STREQUAL beginning OR "0a" IN_LIST bytes)
    message(FATAL_ERROR "${file} does not begin as it should or has a line end that is not CR LF")
  endif()
endforeach()

# Each program runs on its own: it imports no DLL but those every Windows has.
foreach(program IN LISTS programs)
  execute_process(COMMAND "${OBJDUMP}" -p "${folder}/${program}.exe" OUTPUT_VARIABLE headers
                  RESULT_VARIABLE status)
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  if(NOT status EQUAL 0 OR NOT imports)
    message(FATAL_ERROR "objdump -p ${program}.exe failed (${status})")
  endif()
  foreach(import IN LISTS imports)
    string(TOLOWER "${import}" import)
    if(NOT import MATCHES "^dll name: (kernel32|msvcrt|ucrtbase|advapi32|user32|shell32|ntdll|bcrypt|api-ms-win-[a-z0-9-]+)\\.dll$")
      message(FATAL_ERROR "${program}.exe needs a DLL that Windows does not have: ${import}")
    endif()
  endforeach()
endforeach()

if(HTML AND XMLLINT)
  foreach(program IN LISTS programs)
    execute_process(COMMAND "${XMLLINT}" --noout "${folder}/${program}.html"
                    RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
      message(FATAL_ERROR "${program}.html is not well-formed:\n${errors}")
    endif()
  endforeach()
endif()

# The programs run from the unpacked folder in its examples folder, as the README for Windows
# shows, and write the shipped files' bytes. Each run: the program, the file it writes, the
# shipped file it must equal, its arguments.
set(runs "curvfit|mine.report|line.report|0|1|line.xy|mine.report")
if("curvfit-plot" IN_LIST programs)
  list(APPEND runs "curvfit-plot|mine.svg|line.svg|line.report|mine.svg")
endif()
if("curvfit-scan" IN_LIST programs)
  list(APPEND runs "curvfit-scan|scan.report|line.report|--report|scan.report|line.xy")
endif()
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" arguments "${run}")
  list(POP_FRONT arguments program written shipped)
  execute_process(COMMAND ${EMULATOR} "${folder}/${program}.exe" ${arguments}
                  WORKING_DIRECTORY "${folder}/examples" RESULT_VARIABLE status
                  OUTPUT_VARIABLE console ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT EXISTS "${folder}/examples/${written}")
    message(FATAL_ERROR "the unpacked ${program}.exe ${arguments} answered ${status}:\n"
                        "${console}${errors}")
  endif()
  file(SHA256 "${folder}/examples/${shipped}" expected)
  file(SHA256 "${folder}/examples/${written}" actual)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "the unpacked ${program}.exe ${arguments} wrote other bytes than "
                        "${shipped}")
  endif()
endforeach()
curvfit_remove_scratch_folder("${SCRATCH}")
