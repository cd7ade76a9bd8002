# SPDX-License-Identifier: MIT
# The Debian packages: each is one install component, declared with curvfit_debian_package(),
# which also installs the files Debian wants in every package (/usr/share/doc/PACKAGE/copyright
# in the machine-readable format, changelog.gz, lintian overrides with their reasons).
# cmake/packaging.cmake turns the declarations into CPack's settings at the end of the
# configure. The copyright file is made from LICENSE and the changelog from CHANGELOG.md, so
# neither can drift from its source.

set(CURVFIT_DEBIAN_DIR ${PROJECT_BINARY_DIR}/debian)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
find_program(CURVFIT_GZIP gzip)

# Writes SOURCE compressed as Debian wants it (gzip -9n: best compression, no name or time
# stamp in the header, so the same text always gives the same bytes) to DESTINATION.
function(curvfit_gzip source destination)
  if(NOT CURVFIT_GZIP)
    message(FATAL_ERROR "gzip is needed to compress ${source}")
  endif()
  execute_process(COMMAND ${CURVFIT_GZIP} -9n -c ${source} OUTPUT_FILE ${destination}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9n ${source} failed: ${status}")
  endif()
endfunction()

# Days since 1970-01-01 of the civil date YEAR-MONTH-DAY (proleptic Gregorian), and the day of
# the week (0 Sunday).
function(curvfit_days_since_epoch year month day days_var weekday_var)
  math(EXPR y "${year}")
  math(EXPR m "${month}")
  math(EXPR d "${day}")
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
    math(EXPR mp "${m} + 9")
  else()
    math(EXPR mp "${m} - 3")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR weekday "(${days} + 4) % 7")
  set(${days_var} ${days} PARENT_SCOPE)
  set(${weekday_var} ${weekday} PARENT_SCOPE)
endfunction()

# Appends TEXT to the variable OUT as a changelog item: "  * " and the words wrapped at 78
# columns, continued with four blanks (lintian wants lines of at most 80).
function(curvfit_changelog_item out prefix text)
  # Brackets would hold a list's separators together: stand-ins while the words are a list.
  string(ASCII 2 open)
  string(ASCII 3 close)
  string(REPLACE "[" "${open}" text "${text}")
  string(REPLACE "]" "${close}" text "${text}")
  string(REGEX REPLACE "[ \t]+" ";" words "${text}")
  set(line "${prefix}")
  set(result "")
  set(first ON)
  foreach(word IN LISTS words)
    if(word STREQUAL "")
      continue()
    endif()
    string(LENGTH "${line} ${word}" length)
    if(first)
      string(APPEND line "${word}")
      set(first OFF)
    elseif(length GREATER 78)
      string(APPEND result "${line}\n")
      set(line "    ${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  string(REPLACE "${open}" "[" result "${result}${line}\n")
  string(REPLACE "${close}" "]" result "${result}")
  set(${out} "${${out}}${result}" PARENT_SCOPE)
endfunction()

# Turns CHANGELOG.md into a Debian changelog. Every version is a heading
# "## VERSION - YYYY-MM-DD", with " (unreleased)" after it while it is not yet released (its
# Debian entry is then for the distribution UNRELEASED); its paragraphs and "- " items become
# the entry's items and a "### " heading a "[ ... ]" line. Sets CURVFIT_CHANGELOG_VERSION and
# CURVFIT_SOURCE_DATE_EPOCH (midnight UTC of its date) from the newest entry, and
# CURVFIT_COPYRIGHT_YEARS to the years from the oldest entry to the newest ("2026",
# "2026-2028").
function(curvfit_debian_changelog markdown destination)
  file(READ ${markdown} text)
  string(ASCII 1 semicolon)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "\n" ";" lines "${text};")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(days Sun Mon Tue Wed Thu Fri Sat)
  set(changelog "")
  set(entry_open OFF)
  set(item "")
  set(newest_version "")
  foreach(line IN LISTS lines)
    # A line that continues an item or a paragraph is joined to it; anything else closes it.
    if(NOT item STREQUAL "" AND line MATCHES "[^ \t]" AND NOT line MATCHES "^#" AND
       NOT line MATCHES "^[ \t]*[-*] ")
      string(STRIP "${line}" stripped)
      string(APPEND item " ${stripped}")
      continue()
    endif()
    if(NOT item STREQUAL "")
      curvfit_changelog_item(changelog "  * " "${item}")
      set(item "")
    endif()
    if(line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])( \\(unreleased\\))?$")
      set(version ${CMAKE_MATCH_1})
      set(year ${CMAKE_MATCH_2})
      set(month ${CMAKE_MATCH_3})
      set(day ${CMAKE_MATCH_4})
      if(CMAKE_MATCH_5)
        set(distribution UNRELEASED)
      else()
        set(distribution unstable)
      endif()
      if(entry_open)
        string(APPEND changelog "\n${trailer}\n\n")
      endif()
      curvfit_days_since_epoch(${year} ${month} ${day} since weekday)
      math(EXPR month_index "${month} - 1")
      list(GET months ${month_index} month_name)
      list(GET days ${weekday} day_name)
      set(trailer " -- ${CURVFIT_PACKAGE_MAINTAINER}  ${day_name}, ${day} ${month_name} ${year} 00:00:00 +0000")
      string(APPEND changelog "curvfit (${version}) ${distribution}; urgency=medium\n\n")
      set(entry_open ON)
      set(oldest_year ${year})
      if(newest_version STREQUAL "")
        set(newest_year ${year})
        set(newest_version ${version})
        math(EXPR epoch "${since} * 86400")
      endif()
    elseif(line MATCHES "^## ")
      message(FATAL_ERROR "${markdown}: a version heading is \"## VERSION - YYYY-MM-DD\" with "
                          "\" (unreleased)\" after it until it is released, not \"${line}\"")
    elseif(NOT entry_open)
      continue()
    elseif(line MATCHES "^### (.+)$")
      set(section "${CMAKE_MATCH_1}")
      if(NOT changelog MATCHES "\n\n$")
        string(APPEND changelog "\n")
      endif()
      string(APPEND changelog "  [ ${section} ]\n")
    elseif(line MATCHES "^[ \t]*[-*] (.+)$")
      set(item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*([^ \t].*)$")
      set(item "${CMAKE_MATCH_1}")
    endif()
    # Markdown's code marks mean nothing in a plain-text changelog.
    string(REPLACE "`" "" item "${item}")
  endforeach()
  if(NOT entry_open)
    message(FATAL_ERROR "${markdown} has no version heading \"## VERSION - YYYY-MM-DD\"")
  endif()
  string(APPEND changelog "\n${trailer}\n")
  string(REPLACE "`" "" changelog "${changelog}")
  string(REPLACE "${semicolon}" ";" changelog "${changelog}")
  file(WRITE ${destination} "${changelog}")
  set(CURVFIT_CHANGELOG_VERSION ${newest_version} PARENT_SCOPE)
  set(CURVFIT_SOURCE_DATE_EPOCH ${epoch} PARENT_SCOPE)
  if(oldest_year STREQUAL newest_year)
    set(CURVFIT_COPYRIGHT_YEARS ${newest_year} PARENT_SCOPE)
  else()
    set(CURVFIT_COPYRIGHT_YEARS ${oldest_year}-${newest_year} PARENT_SCOPE)
  endif()
endfunction()

# The copyright file in Debian's machine-readable format, from LICENSE: its copyright holder,
# after the years the changelog spans (LICENSE names none; Debian wants them), and the
# licence text after it (the MIT licence is "Expat" in that format).
function(curvfit_debian_copyright license destination)
  file(READ ${license} text)
  if(NOT text MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
    message(FATAL_ERROR "${license}: no line \"Copyright (c) HOLDER\" before the licence text")
  endif()
  set(holder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" body)
  # In the format every line of the text is indented by one blank and an empty line is " .".
  string(REPLACE "\n\n" "\n.\n" body "${body}")
  string(REPLACE "\n" "\n " body "${body}")
  file(WRITE ${destination} "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: curvfit
Upstream-Contact: ${CURVFIT_PACKAGE_MAINTAINER}

Files: *
Copyright: ${CURVFIT_COPYRIGHT_YEARS} ${holder}
License: Expat

License: Expat
 ${body}
")
endfunction()

set(CURVFIT_PACKAGE_MAINTAINER
    "curvfit maintainers <maintainers@users.noreply.c-seed-b55ee75e.example>"
    CACHE STRING "The Maintainer field of the Debian packages")
# The changelog is read on every platform: its newest date is every package's time stamp.
if(CURVFIT_INSTALL)
  file(MAKE_DIRECTORY ${CURVFIT_DEBIAN_DIR})
  curvfit_debian_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${CURVFIT_DEBIAN_DIR}/changelog)
  if(NOT WIN32)
    curvfit_gzip(${CURVFIT_DEBIAN_DIR}/changelog ${CURVFIT_DEBIAN_DIR}/changelog.gz)
    curvfit_debian_copyright(${PROJECT_SOURCE_DIR}/LICENSE ${CURVFIT_DEBIAN_DIR}/copyright)
  endif()
endif()

# Declares the Debian package made of install component COMPONENT:
#   curvfit_debian_package(COMPONENT NAME package SECTION section SUMMARY line
#                          DESCRIPTION text [DEPENDS "dep, dep"] [OVERRIDES line...])
# DESCRIPTION is the long description (lines of at most 80 columns, an empty line between
# paragraphs); dependencies that dpkg-shlibdeps finds in the binaries are added to DEPENDS.
# OVERRIDES are the lines of the package's lintian overrides file: every override needs a
# comment line before it that says why. Installs the package's copyright, changelog.gz and
# overrides under share/ for that component (with the install rules only, and not on Windows,
# which has no Debian packages).
function(curvfit_debian_package component)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;SECTION;SUMMARY;DESCRIPTION;DEPENDS"
                        "OVERRIDES")
  if(NOT arg_NAME OR NOT arg_SECTION OR NOT arg_SUMMARY OR NOT arg_DESCRIPTION)
    message(FATAL_ERROR "curvfit_debian_package(${component}) needs NAME, SECTION, SUMMARY "
                        "and DESCRIPTION")
  endif()
  set_property(GLOBAL APPEND PROPERTY CURVFIT_DEBIAN_COMPONENTS ${component})
  foreach(field NAME SECTION SUMMARY DESCRIPTION DEPENDS)
    set_property(GLOBAL PROPERTY CURVFIT_DEBIAN_${component}_${field} "${arg_${field}}")
  endforeach()
  if(WIN32 OR NOT CURVFIT_INSTALL)
    return()
  endif()
  install(FILES ${CURVFIT_DEBIAN_DIR}/copyright ${CURVFIT_DEBIAN_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${arg_NAME} COMPONENT ${component})
  if(arg_OVERRIDES)
    string(REPLACE ";" "\n" overrides "${arg_OVERRIDES}")
    file(WRITE ${CURVFIT_DEBIAN_DIR}/${arg_NAME}.lintian-overrides "${overrides}\n")
    install(FILES ${CURVFIT_DEBIAN_DIR}/${arg_NAME}.lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${arg_NAME}
            COMPONENT ${component})
  endif()
endfunction()
