# SPDX-License-Identifier: MIT
# What a user of the programs gets, the install component "runtime": the programs (installed
# by curvfit_add_program), their manual pages, the examples, the README, the licence and the
# bash completion. On Linux it is the Debian package "curvfit"; on Windows it is one flat
# folder (the zip's), with the manual pages as HTML and the texts in CR LF for Notepad.
set(programs curvfit curvfit-plot curvfit-scan)
set(documents ${PROJECT_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${documents})
foreach(program IN LISTS programs)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/doc/${program}.1)
endforeach()

# The examples, each data file with its report and picture, and the README that explains them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CURVFIT_INSTALL_DOCDIR}/examples
        COMPONENT runtime)

if(WIN32)
  configure_file(${PROJECT_SOURCE_DIR}/doc/README-windows.txt ${documents}/README.txt @ONLY
                 NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${documents}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${documents}/CHANGELOG.txt @ONLY
                 NEWLINE_STYLE CRLF)
  install(FILES ${documents}/README.txt ${documents}/LICENSE.txt ${documents}/CHANGELOG.txt
          DESTINATION ${CURVFIT_INSTALL_DOCDIR} COMPONENT runtime)
  # The manual pages as HTML beside the programs.
  find_program(CURVFIT_MANDOC mandoc)
  if(CURVFIT_MANDOC)
    foreach(program IN LISTS programs)
      execute_process(COMMAND ${CURVFIT_MANDOC} -man -Thtml ${PROJECT_SOURCE_DIR}/doc/${program}.1
                      OUTPUT_FILE ${documents}/${program}.html RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "mandoc -Thtml doc/${program}.1 failed: ${status}")
      endif()
      install(FILES ${documents}/${program}.html DESTINATION ${CURVFIT_INSTALL_DOCDIR}
              COMPONENT runtime)
    endforeach()
  else()
    message(STATUS "mandoc not found: the manual pages are not installed as HTML")
  endif()
  return()
endif()

# Manual pages compressed as Debian wants them; man reads them so anywhere.
foreach(program IN LISTS programs)
  curvfit_gzip(${PROJECT_SOURCE_DIR}/doc/${program}.1 ${documents}/${program}.1.gz)
  install(FILES ${documents}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT runtime)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CURVFIT_INSTALL_DOCDIR}
        COMPONENT runtime)

# Bash completion: bash-completion loads the file named as the command, so the companions'
# names are links to the one file that completes all three programs.
set(completions ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/completion/curvfit.bash DESTINATION ${completions}
        RENAME curvfit COMPONENT runtime)
foreach(program IN LISTS programs)
  if(NOT program STREQUAL "curvfit")
    install(CODE "file(CREATE_LINK curvfit
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${completions}/${program}\" SYMBOLIC)"
            COMPONENT runtime)
  endif()
endforeach()

# The Debian package of the programs.
set(description "\
curvfit reads (X, Y) pairs from a text file, fits a sum of the integer
powers of X from X^-2 to X^5 chosen on its command line with a
derivative-free simplex search, and writes a fixed-layout MS-DOS text
report of the coefficients, the mean deviation reached and a table
comparing every given Y with the fitted one. Its results are the same
bits on every platform.
.
curvfit-plot draws such a report as an SVG picture, beside the
least-squares fit of the same powers, and prints the figures of both.
.
curvfit-scan runs the search for every range of powers at once and ranks
the ranges in one table, with the least-squares fit of each beside it.
.
The examples, with their reports and pictures, are in
/usr/share/doc/curvfit/examples.")
set(overrides "")
# Those that link the renderer's shared libraries are not static.
get_property(shared_programs GLOBAL PROPERTY CURVFIT_SHARED_PROGRAMS)
set(static_programs ${programs})
if(shared_programs)
  list(REMOVE_ITEM static_programs ${shared_programs})
endif()
if(CURVFIT_STATIC_PROGRAMS AND CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
  list(APPEND overrides
    "# The programs are static position-independent executables on purpose: a small fit takes"
    "# less time than loading and relocating the shared C and C++ runtimes would (the README's"
    "# Performance section has the figures). Such an executable looks to lintian like a shared"
    "# library without its dependencies.")
  foreach(program IN LISTS static_programs)
    list(APPEND overrides "curvfit: shared-library-lacks-prerequisites [usr/bin/${program}]")
  endforeach()
endif()
# The companions load librsvg for PNG and PDF when they render (dpkg-shlibdeps cannot see a
# library loaded so): its package, with the cairo it draws on, and the DejaVu fonts the
# pictures name first.
set(depends "")
if(CURVFIT_RENDERER_BUILT_IN)
  set(depends "librsvg2-2 (>= 2.52), libcairo2, fonts-dejavu-core")
endif()
curvfit_debian_package(runtime
  NAME curvfit
  SECTION science
  SUMMARY "fit a sum of integer powers of X to measured (X, Y) pairs"
  DESCRIPTION "${description}"
  DEPENDS "${depends}"
  OVERRIDES ${overrides})
