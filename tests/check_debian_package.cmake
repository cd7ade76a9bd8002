# SPDX-License-Identifier: MIT
# Builds the Debian package of the build folder into a scratch folder, unpacks it, runs the
# unpacked curvfit on an example and checks the package's fields.
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CPACK}" -G DEB -B "${SCRATCH}"
                WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE status OUTPUT_VARIABLE log
                ERROR_VARIABLE log)
file(GLOB package "${SCRATCH}/*.deb")
list(LENGTH package count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack -G DEB failed (${status}, ${count} packages):\n${log}")
endif()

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
# Programs linked as static executables depend on no other package.
if(STATIC_PROGRAMS)
  if(info MATCHES " Depends:")
    message(FATAL_ERROR "the package of static programs has dependencies:\n${info}")
  endif()
else()
  list(APPEND fields "Depends: [^\n]*libc6")
endif()
foreach(field IN LISTS fields)
  if(NOT info MATCHES " ${field}")
    message(FATAL_ERROR "dpkg-deb --info has no field matching '${field}':\n${info}")
  endif()
endforeach()

set(root "${SCRATCH}/unpacked")
execute_process(COMMAND "${DPKG_DEB}" -x "${package}" "${root}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed: ${status}")
endif()
set(examples "${root}/usr/share/doc/curvfit/examples")
foreach(file usr/bin/curvfit usr/share/man/man1/curvfit.1)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "the package holds no ${file}")
  endif()
endforeach()
# A package for the programs' users: the files for embedding the fit are not in it.
foreach(folder usr/include usr/lib)
  if(EXISTS "${root}/${folder}")
    message(FATAL_ERROR "the package holds the development files in ${folder}")
  endif()
endforeach()
foreach(name README.md line.xy line.report quadratic.xy quadratic.report inverse.xy
             inverse.report decay.xy decay.report)
  if(NOT EXISTS "${examples}/${name}")
    message(FATAL_ERROR "the package holds no examples/${name}")
  endif()
endforeach()

# The unpacked program, run in the unpacked examples folder, writes the shipped report.
execute_process(COMMAND "${root}/usr/bin/curvfit" 0 1 line.xy "${SCRATCH}/line.report"
                WORKING_DIRECTORY "${examples}" RESULT_VARIABLE status OUTPUT_VARIABLE console)
file(SHA256 "${examples}/line.report" shipped)
file(SHA256 "${SCRATCH}/line.report" written)
if(NOT status EQUAL 0 OR NOT console STREQUAL "" OR NOT written STREQUAL shipped)
  message(FATAL_ERROR "the unpacked curvfit answered ${status} '${console}' on line.xy, "
                      "its report differing from the shipped one")
endif()
