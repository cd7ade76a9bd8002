# SPDX-License-Identifier: MIT
# Every picture curvfit-plot writes is well-formed XML.
# -DPLOT=curvfit-plot -DXMLLINT=xmllint -DOUT=folder -DREPORTS=a.report|b.report
include("${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cmake")
curvfit_scratch_folder(OUT "${OUT}")
string(REPLACE "|" ";" reports "${REPORTS}")
foreach(report IN LISTS reports)
  get_filename_component(name "${report}" NAME_WE)
  execute_process(COMMAND "${PLOT}" "${report}" "${OUT}/${name}.svg"
                  RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "curvfit-plot ${report}: status ${status}")
  endif()
  execute_process(COMMAND "${XMLLINT}" --noout "${OUT}/${name}.svg" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}.svg is not well-formed")
  endif()
endforeach()
curvfit_remove_scratch_folder("${OUT}")
