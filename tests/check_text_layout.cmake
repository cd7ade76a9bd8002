# SPDX-License-Identifier: MIT
# Lays out pictures of curvfit-plot in a real browser and checks their texts: none leaves the
# picture, none overlaps another, and texts on one line stand TEXT_GAP px apart.
# -DPLOT=curvfit-plot -DBROWSER=chromium-headless-shell -DPAGE=text_layout_page.html.in
# -DOUT=folder -DTEXT_GAP=6 -DREPORTS=a.report|b.report
# -DPICTURES=a.svg|b.svg (pictures drawn before, laid out as they are)
# -DCOMPACT=report (drawn once more compact at 85 mm wide, its every text at least 7 pt)
# -DLABELLED=report (drawn once more with long --title, --xlabel and --ylabel, and once with
# CJK ones, which the pictures' CJK font lays out)
include("${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cmake")
curvfit_scratch_folder(OUT "${OUT}")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REPLACE "|" ";" reports "${REPORTS}")
set(runs "")
foreach(report IN LISTS reports)
  get_filename_component(name "${report}" NAME_WE)
  list(APPEND runs "${name}")
  set(args_${name} "${report}")
endforeach()
if(LABELLED)
  list(APPEND runs labelled)
  set(args_labelled
      "--title=Zerfall der Probe \"B-17\" <gemessen> & ausgewertet am 24. Dezember 2026 im Labor für Ölanalyse, Reihe 3 von 12, mit Temperaturkorrektur"
      "--xlabel=Zeit seit dem Start der Messung in Sekunden (t / s) & <korrigiert> für die Totzeit des Detektors von 12 µs, ohne Untergrund"
      "--ylabel=Zählrate in Ereignissen pro Sekunde & <Untergrund> abgezogen, gemittelt über drei Läufe"
      "${LABELLED}")
  list(APPEND runs labelled_cjk)
  set(args_labelled_cjk
      "--title=样品B-17的衰变曲线（温度校正后），二〇二六年十二月二十四日于油品分析实验室测量，第三组，共十二组"
      "--xlabel=自探测器启动以来的时间，已按十二微秒的死时间校正（秒）"
      "--ylabel=计数率（每秒事件数），已扣除本底，三次测量的平均值"
      "${LABELLED}")
endif()
if(COMPACT)
  list(APPEND runs compact_column)
  set(args_compact_column --compact --size 85x60mm --font-size 7pt "${COMPACT}")
  # 7 pt at 96 pixels to the inch.
  set(least_compact_column 9.33)
endif()
string(REPLACE "|" ";" pictures "${PICTURES}")
foreach(picture IN LISTS pictures)
  get_filename_component(name "${picture}" NAME_WE)
  list(APPEND runs "drawn_${name}")
  set(picture_drawn_${name} "${picture}")
endforeach()
file(READ "${PAGE}" page_template)
set(faults "")
foreach(name IN LISTS runs)
  string(REGEX REPLACE "^drawn_" "" drawn "${name}")
  if(DEFINED picture_drawn_${drawn})
    configure_file("${picture_drawn_${drawn}}" "${OUT}/${name}.svg" COPYONLY)
  else()
    execute_process(COMMAND "${PLOT}" ${args_${name}} "${OUT}/${name}.svg"
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE plot_log)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "curvfit-plot ${args_${name}}: status ${status}\n${plot_log}")
    endif()
  endif()
  file(READ "${OUT}/${name}.svg" svg)
  string(REGEX REPLACE "^<\\?xml[^>]*>\n" "" svg "${svg}")
  set(SVG "${svg}")
  if(DEFINED least_${name})
    set(LEAST_PIXELS "${least_${name}}")
  else()
    set(LEAST_PIXELS 0)
  endif()
  string(CONFIGURE "${page_template}" page @ONLY)
  file(WRITE "${OUT}/${name}.html" "${page}")
  # A fresh profile for every page, so that no run sees another's state.
  set(flags --headless --disable-gpu --disable-background-networking --disable-component-update
            --disable-sync --no-first-run --hide-scrollbars --force-device-scale-factor=1
            "--user-data-dir=${OUT}/profile-${name}" --window-size=1000,600)
  if(uid STREQUAL "0")
    # The browser's sandbox refuses to run as root.
    list(APPEND flags --no-sandbox)
  endif()
  execute_process(COMMAND "${BROWSER}" ${flags} --dump-dom "file://${OUT}/${name}.html"
                  RESULT_VARIABLE status OUTPUT_VARIABLE dom ERROR_VARIABLE browser_log
                  TIMEOUT 60)
  file(REMOVE_RECURSE "${OUT}/profile-${name}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${BROWSER} could not lay out ${name}.html (${status}):\n${browser_log}")
  endif()
  string(REGEX MATCH "<pre id=\"layout-result\">([^<]*)</pre>" found "${dom}")
  set(result "${CMAKE_MATCH_1}")
  if(NOT result MATCHES "^layout ok")
    string(APPEND faults "${name}.svg: ${result}\n")
  else()
    message(STATUS "${name}.svg: ${result}")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "texts of the pictures collide or leave them:\n${faults}")
endif()
curvfit_remove_scratch_folder("${OUT}")
