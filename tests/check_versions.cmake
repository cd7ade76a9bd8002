# SPDX-License-Identifier: MIT
# The version lives in project() in CMakeLists.txt (VERSION here); everything that states one
# agrees with it: the companions' --version (curvfit itself has no options: any argument
# count but 2 and 4 is a usage error), every manual page's title line, the newest entry of
# CHANGELOG.md and the Debian changelog made from it (CHANGELOG when the build made one), and
# every file name of a package or release that the README gives. PROGRAMS lists the companions
# built, EMULATOR is the command a cross build's programs run under.
cmake_minimum_required(VERSION 3.25)
set(disagreements "")
string(REPLACE "." "\\." version "${VERSION}")

foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${EMULATOR} "${BUILD_DIR}/${program}${SUFFIX}" --version
                  RESULT_VARIABLE status OUTPUT_VARIABLE answer)
  if(NOT status EQUAL 0 OR NOT answer MATCHES "^${program} ${version}\r?\n$")
    string(STRIP "${answer}" answer)
    string(APPEND disagreements "  ${program} --version answers ${status}: ${answer}\n")
  endif()
endforeach()

file(GLOB pages "${SOURCE_DIR}/doc/*.1")
foreach(page IN LISTS pages)
  file(STRINGS "${page}" title REGEX "^\\.TH ")
  if(NOT title MATCHES "^\\.TH [^ ]+ 1 [0-9-]+ \"curvfit ${version}\" ")
    string(APPEND disagreements "  ${page}: ${title}\n")
  endif()
endforeach()

file(STRINGS "${SOURCE_DIR}/CHANGELOG.md" headings REGEX "^## ")
list(GET headings 0 newest)
if(NOT newest MATCHES "^## ${version} - ")
  string(APPEND disagreements "  CHANGELOG.md's newest entry: ${newest}\n")
endif()
if(CHANGELOG)
  file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
  if(NOT first MATCHES "^curvfit \\(${version}\\) ")
    string(APPEND disagreements "  the Debian changelog begins: ${first}\n")
  endif()
endif()

# The README names the packages and the release by their file names.
file(READ "${SOURCE_DIR}/README.md" readme)
string(REGEX MATCHALL "curvfit[-_][0-9]+\\.[0-9]+\\.[0-9]+" named "${readme}")
foreach(name IN LISTS named)
  if(NOT name MATCHES "[-_]${version}$")
    string(APPEND disagreements "  README.md names ${name}\n")
  endif()
endforeach()

if(NOT disagreements STREQUAL "")
  message(FATAL_ERROR "the version in project() is ${VERSION}, but:\n${disagreements}")
endif()
