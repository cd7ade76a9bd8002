# SPDX-License-Identifier: MIT
# curvfit-plot's PNG and PDF of each report beside its SVG: the PNG against a real browser's
# rendering of that SVG at the same scale, the PDF one page of the SVG's size in points.
# -DPLOT=curvfit-plot -DSCAN=curvfit-scan -DBROWSER=chromium-headless-shell
# -DCOMPARE=rendering_compare [-DPDFINFO=pdfinfo] -DOUT=folder -DREPORTS=a.report|b.report
# -DDATA=data.xy (drawn by curvfit-scan --plot too)
include("${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cmake")
curvfit_scratch_folder(OUT "${OUT}")
execute_process(COMMAND "${COMPARE}" --scale OUTPUT_VARIABLE scale
                OUTPUT_STRIP_TRAILING_WHITESPACE)
# The window is the picture's size in CSS pixels: PICTURE_WIDTH by PICTURE_HEIGHT.
set(flags --headless --disable-gpu --disable-background-networking --disable-component-update
          --disable-sync --no-first-run --hide-scrollbars --force-device-scale-factor=${scale}
          --window-size=1000,600)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  # The browser's sandbox refuses to run as root.
  list(APPEND flags --no-sandbox)
endif()

# The PDF's pages, each "WIDTH x HEIGHT" in points: pdfinfo's when it is there, else the
# media boxes of the page objects as cairo writes them.
function(pdf_pages pdf out)
  if(PDFINFO)
    execute_process(COMMAND "${PDFINFO}" "${pdf}" OUTPUT_VARIABLE info RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT info MATCHES "\nPages: +([0-9]+)\n" )
      message(FATAL_ERROR "pdfinfo cannot read ${pdf} (${status}):\n${info}")
    endif()
    set(count ${CMAKE_MATCH_1})
    string(REGEX MATCH "\nPage size: +([0-9.]+ x [0-9.]+) pts" size "${info}")
    set(pages "")
    foreach(page RANGE 1 ${count})
      list(APPEND pages "${CMAKE_MATCH_1}")
    endforeach()
  else()
    file(STRINGS "${pdf}" lines REGEX "/MediaBox \\[ 0 0 [0-9.]+ [0-9.]+ \\]")
    set(pages "")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "/MediaBox \\[ 0 0 ([0-9.]+) ([0-9.]+) \\]" box "${line}")
      list(APPEND pages "${CMAKE_MATCH_1} x ${CMAKE_MATCH_2}")
    endforeach()
  endif()
  set(${out} "${pages}" PARENT_SCOPE)
endfunction()

# Checks the three pictures OUT/NAME.svg, .png and .pdf.
function(check_pictures name)
  # A fresh profile for every picture, so that no call sees another's state.
  execute_process(COMMAND "${BROWSER}" ${flags} "--user-data-dir=${OUT}/profile-${name}"
                          "--screenshot=${OUT}/${name}-browser.png" "file://${OUT}/${name}.svg"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE browser_log TIMEOUT 60)
  file(REMOVE_RECURSE "${OUT}/profile-${name}")
  if(NOT status EQUAL 0 OR NOT EXISTS "${OUT}/${name}-browser.png")
    message(FATAL_ERROR "${BROWSER} could not render ${name}.svg (${status}):\n${browser_log}")
  endif()
  execute_process(COMMAND "${COMPARE}" "${OUT}/${name}.png" "${OUT}/${name}-browser.png"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}.png is not the browser's rendering of ${name}.svg")
  endif()
  file(READ "${OUT}/${name}.pdf" start LIMIT 5 HEX)
  if(NOT start STREQUAL "255044462d")
    message(FATAL_ERROR "${name}.pdf does not start with %PDF-")
  endif()
  pdf_pages("${OUT}/${name}.pdf" pages)
  if(NOT pages STREQUAL "750 x 450")
    message(FATAL_ERROR "${name}.pdf: pages \"${pages}\", not one of 750 x 450 points")
  endif()
endfunction()

string(REPLACE "|" ";" reports "${REPORTS}")
foreach(report IN LISTS reports)
  get_filename_component(name "${report}" NAME_WE)
  foreach(extension svg png pdf)
    execute_process(COMMAND "${PLOT}" "${report}" "${OUT}/${name}.${extension}"
                    RESULT_VARIABLE status OUTPUT_QUIET)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "curvfit-plot ${report} ${name}.${extension}: status ${status}")
    endif()
  endforeach()
  check_pictures(${name})
endforeach()
# The scan's best range, drawn the way curvfit-plot --data draws it.
foreach(extension svg png pdf)
  execute_process(COMMAND "${SCAN}" --plot "${OUT}/scan.${extension}" "${DATA}"
                  RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0 AND NOT status EQUAL 2)
    message(FATAL_ERROR "curvfit-scan --plot scan.${extension} ${DATA}: status ${status}")
  endif()
endforeach()
check_pictures(scan)
curvfit_remove_scratch_folder("${OUT}")
