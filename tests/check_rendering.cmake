# SPDX-License-Identifier: MIT
# Renders pictures of curvfit-plot in a real browser and checks the pixels.
# -DPLOT=curvfit-plot -DBROWSER=chromium-headless-shell -DPNG_CHECK=png_check -DOUT=folder
# -DREPORTS=a.report|b.report
include("${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cmake")
curvfit_scratch_folder(OUT "${OUT}")
set(flags --headless --disable-gpu --disable-background-networking --disable-component-update
          --disable-sync --no-first-run --hide-scrollbars --force-device-scale-factor=1
          --window-size=1000,600)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  # The browser's sandbox refuses to run as root.
  list(APPEND flags --no-sandbox)
endif()
string(REPLACE "|" ";" reports "${REPORTS}")
foreach(report IN LISTS reports)
  get_filename_component(name "${report}" NAME_WE)
  execute_process(COMMAND "${PLOT}" "${report}" "${OUT}/${name}.svg"
                  RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "curvfit-plot ${report}: status ${status}")
  endif()
  # A fresh profile for every picture, so that no call sees another's state.
  execute_process(COMMAND "${BROWSER}" ${flags} "--user-data-dir=${OUT}/profile-${name}"
                          "--screenshot=${OUT}/${name}.png" "file://${OUT}/${name}.svg"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE browser_log
                  TIMEOUT 60)
  file(REMOVE_RECURSE "${OUT}/profile-${name}")
  if(NOT status EQUAL 0 OR NOT EXISTS "${OUT}/${name}.png")
    message(FATAL_ERROR "${BROWSER} could not render ${name}.svg (${status}):\n${browser_log}")
  endif()
  execute_process(COMMAND "${PNG_CHECK}" "${OUT}/${name}.png" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pixel check of ${name}.png failed")
  endif()
endforeach()
curvfit_remove_scratch_folder("${OUT}")
