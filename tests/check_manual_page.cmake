# SPDX-License-Identifier: MIT
# Renders the manual page with every groff warning on; any warning fails.
execute_process(COMMAND "${GROFF}" -man -ww -z "${PAGE}"
                RESULT_VARIABLE status ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff: ${status}\n${warnings}")
endif()
foreach(section NAME SYNOPSIS DESCRIPTION "\"FILES FORMAT\"" "\"EXIT STATUS\"" EXAMPLES)
  file(STRINGS "${PAGE}" found REGEX "^\\.SH ${section}$")
  if(NOT found)
    message(FATAL_ERROR "the manual page has no section ${section}")
  endif()
endforeach()
