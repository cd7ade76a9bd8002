# SPDX-License-Identifier: MIT
# Builds the Debian packages of the build folder into a scratch folder, checks each with
# lintian (any error or warning fails, and so does an override that no longer matches), checks
# the fields and files of the programs' package, runs the unpacked programs on the examples,
# and packs again to check that the same build gives the same package bytes.
# LINTIAN may be empty (the lint is then skipped); GZIP decompresses the manual pages.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cmake")
curvfit_scratch_folder(SCRATCH "${SCRATCH}")

# Packs into FOLDER and sets `packages` to the .deb files made.
function(pack folder)
  execute_process(COMMAND "${CPACK}" -G DEB -B "${folder}"
                  WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE status OUTPUT_VARIABLE log
                  ERROR_VARIABLE log)
  file(GLOB made "${folder}/*.deb")
  if(NOT status EQUAL 0 OR NOT made)
    message(FATAL_ERROR "cpack -G DEB failed (${status}):\n${log}")
  endif()
  set(packages "${made}" PARENT_SCOPE)
endfunction()

pack("${SCRATCH}/first")
file(GLOB package "${SCRATCH}/first/curvfit_${VERSION}_*.deb")
list(LENGTH package count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made no curvfit_${VERSION}_ARCH.deb: ${packages}")
endif()

# Every package: lintian has nothing to say above the level of information, and every package
# holds its copyright and changelog.
foreach(deb IN LISTS packages)
  cmake_path(GET deb FILENAME name)
  string(REGEX REPLACE "_.*" "" name "${name}")
  if(LINTIAN)
    execute_process(COMMAND "${LINTIAN}" --info --tag-display-limit 0 "${deb}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE hints ERROR_VARIABLE hints)
    string(REGEX REPLACE "[^\n]*running with root privileges[^\n]*\n?" "" hints "${hints}")
    if(NOT status EQUAL 0 OR hints MATCHES "(^|\n)[EW]: " OR
       hints MATCHES "unused-override|mismatched-override")
      message(FATAL_ERROR "lintian ${name}: status ${status}\n${hints}")
    endif()
  endif()
  set(root "${SCRATCH}/unpacked/${name}")
  file(MAKE_DIRECTORY "${root}")
  execute_process(COMMAND "${DPKG_DEB}" -x "${deb}" "${root}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x ${deb} failed: ${status}")
  endif()
  foreach(file copyright changelog.gz)
    if(NOT EXISTS "${root}/usr/share/doc/${name}/${file}")
      message(FATAL_ERROR "the package ${name} holds no usr/share/doc/${name}/${file}")
    endif()
  endforeach()
  execute_process(COMMAND "${GZIP}" -dc "${root}/usr/share/doc/${name}/changelog.gz"
                  OUTPUT_VARIABLE changelog)
  if(NOT changelog MATCHES "^curvfit \\(${VERSION}\\) ")
    message(FATAL_ERROR "the changelog of ${name} does not begin with version ${VERSION}")
  endif()
endforeach()

# The programs' package: its fields.
execute_process(COMMAND "${DPKG_DEB}" --info "${package}" RESULT_VARIABLE status
                OUTPUT_VARIABLE info)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb --info failed: ${status}")
endif()
set(fields
    "Package: curvfit\n"
    "Version: ${VERSION}\n"
    "Maintainer: [^\n]+ <[^\n]+@[^\n]+>\n"
    "Section: science\n"
    "Description: fit a sum of integer powers of X to measured \\(X, Y\\) pairs\n  curvfit reads")
set(root "${SCRATCH}/unpacked/curvfit")
set(programs curvfit curvfit-plot curvfit-scan)
foreach(companion curvfit-plot curvfit-scan)
  # The description names each program the package holds.
  list(APPEND fields "\\.\n  ${companion} ")
endforeach()
# Programs linked as static executables depend on no other package.
if(STATIC_PROGRAMS)
  if(info MATCHES " Depends:")
    message(FATAL_ERROR "the package of static programs has dependencies:\n${info}")
  endif()
else()
  list(APPEND fields "Depends: [^\n]*libc6")
endif()
# With PNG and PDF built in, the companions need the renderer's libraries.
if(RENDERER)
  list(APPEND fields "Depends: [^\n]*libcairo2" "Depends: [^\n]*librsvg2-2")
endif()
foreach(field IN LISTS fields)
  if(NOT info MATCHES " ${field}")
    message(FATAL_ERROR "dpkg-deb --info has no field matching '${field}':\n${info}")
  endif()
endforeach()

# Its files: each program with its manual page (the page as written, compressed) and its
# completion, the README and the examples.
set(examples "${root}/usr/share/doc/curvfit/examples")
foreach(program IN LISTS programs)
  foreach(file usr/bin/${program} usr/share/man/man1/${program}.1.gz
               usr/share/bash-completion/completions/${program})
    if(NOT EXISTS "${root}/${file}")
      message(FATAL_ERROR "the package holds no ${file}")
    endif()
  endforeach()
  execute_process(COMMAND "${GZIP}" -dc "${root}/usr/share/man/man1/${program}.1.gz"
                  OUTPUT_VARIABLE page)
  file(READ "${SOURCE_DIR}/doc/${program}.1" source)
  if(NOT page STREQUAL source)
    message(FATAL_ERROR "the package's ${program}.1.gz is not doc/${program}.1")
  endif()
endforeach()
# A package for the programs' users: the files for embedding the fit are not in it.
foreach(folder usr/include usr/lib)
  if(EXISTS "${root}/${folder}")
    message(FATAL_ERROR "the package holds the development files in ${folder}")
  endif()
endforeach()
foreach(name README.md examples/README.md examples/line.xy examples/line.report
             examples/quadratic.xy examples/quadratic.report examples/inverse.xy
             examples/inverse.report examples/decay.xy examples/decay.report)
  if(NOT EXISTS "${root}/usr/share/doc/curvfit/${name}")
    message(FATAL_ERROR "the package holds no usr/share/doc/curvfit/${name}")
  endif()
endforeach()
# The page, when the build ships one (CURVFIT_WEB_PAGE): the built page's files as they are.
if(WEB_PAGE)
  include("${CMAKE_CURRENT_LIST_DIR}/web/shipped_page.cmake")
  curvfit_check_shipped_page("${WEB_PAGE}" "${root}/usr/share/curvfit/web" "the package")
endif()

# The unpacked programs, run in the unpacked examples folder, write the shipped files. Each
# run: the program, the file it writes, the shipped file that it must equal, its arguments.
set(runs "curvfit|${SCRATCH}/line.report|line.report|0|1|line.xy|${SCRATCH}/line.report")
if("curvfit-plot" IN_LIST programs)
  list(APPEND runs "curvfit-plot|${SCRATCH}/line.svg|line.svg|line.report|${SCRATCH}/line.svg")
endif()
if("curvfit-scan" IN_LIST programs)
  list(APPEND runs
       "curvfit-scan|${SCRATCH}/scan.report|line.report|--report|${SCRATCH}/scan.report|line.xy")
endif()
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" arguments "${run}")
  list(POP_FRONT arguments program written shipped)
  execute_process(COMMAND "${root}/usr/bin/${program}" ${arguments}
                  WORKING_DIRECTORY "${examples}" RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0 OR NOT EXISTS "${written}")
    message(FATAL_ERROR "the unpacked ${program} ${arguments} answered ${status}")
  endif()
  file(SHA256 "${examples}/${shipped}" expected)
  file(SHA256 "${written}" actual)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "the unpacked ${program} ${arguments} wrote other bytes than ${shipped}")
  endif()
endforeach()

# The Python module's package, where the build has the module: its fields and files, and the
# unpacked module, run by the Python it was built for (PYTHON, empty where the module cannot
# load in a plain interpreter, as under the address sanitizer), writes curvfit's report of an
# example.
file(GLOB python_package "${SCRATCH}/first/python3-curvfit_${VERSION}_*.deb")
if(PYTHON_MODULE AND NOT python_package)
  message(FATAL_ERROR "cpack made no python3-curvfit_${VERSION}_ARCH.deb: ${packages}")
endif()
if(python_package)
  execute_process(COMMAND "${DPKG_DEB}" --info "${python_package}" OUTPUT_VARIABLE info)
  foreach(field "Package: python3-curvfit\n" "Version: ${VERSION}\n" "Section: python\n"
                "Depends: python3 \\(>= 3\\.[0-9]+~\\), python3 \\(<< 3\\.[0-9]+\\), python3-numpy, [^\n]*libstdc"
                "Description: fit a sum of integer powers of X to \\(X, Y\\) pairs, from Python 3\n")
    if(NOT info MATCHES " ${field}")
      message(FATAL_ERROR "python3-curvfit has no field matching '${field}':\n${info}")
    endif()
  endforeach()
  set(packages_folder "${SCRATCH}/unpacked/python3-curvfit/usr/lib/python3/dist-packages")
  file(GLOB module "${packages_folder}/curvfit/_curvfit.*.so")
  foreach(file __init__.py __init__.pyi _plot.py py.typed)
    if(NOT EXISTS "${packages_folder}/curvfit/${file}" OR NOT module)
      message(FATAL_ERROR "python3-curvfit holds no curvfit/${file} or no extension module")
    endif()
  endforeach()
endif()
if(python_package AND PYTHON)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PYTHONPATH=${packages_folder}" "${PYTHON}" -c
                          "import curvfit, sys; x, y, _ = curvfit.read_data('line.xy'); sys.stdout.buffer.write(curvfit.fit(x, y, 0, 1).report('line.xy'))"
                  WORKING_DIRECTORY "${examples}" RESULT_VARIABLE status
                  OUTPUT_FILE "${SCRATCH}/python_line.report")
  file(SHA256 "${examples}/line.report" expected)
  file(SHA256 "${SCRATCH}/python_line.report" actual)
  if(NOT status EQUAL 0 OR NOT actual STREQUAL expected)
    message(FATAL_ERROR "the unpacked Python module answered ${status}, its report differing "
                        "from the shipped line.report")
  endif()
endif()

# Packed again, after the seconds the checks above took: the same bytes, since every time
# stamp in a package is SOURCE_DATE_EPOCH (by default the date of the newest changelog entry).
pack("${SCRATCH}/second")
foreach(deb IN LISTS packages)
  cmake_path(GET deb FILENAME name)
  file(SHA256 "${deb}" again)
  file(SHA256 "${SCRATCH}/first/${name}" first)
  if(NOT again STREQUAL first)
    message(FATAL_ERROR "packed twice, ${name} differs: the package is not reproducible")
  endif()
endforeach()
curvfit_remove_scratch_folder("${SCRATCH}")
