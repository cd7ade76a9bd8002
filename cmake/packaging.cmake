# SPDX-License-Identifier: MIT
# The packages, made by CPack from the install rules (included at the end of the configure,
# after every install rule and package declaration):
# - `cpack -G DEB` in a Linux build folder: one Debian package per component declared with
#   curvfit_debian_package() (cmake/curvfit_debian.cmake), curvfit_VERSION_ARCH.deb for the
#   programs; the development component (library, headers, CMake package) is in none of them.
# - `cpack -G ZIP` in the Windows cross build: curvfit-VERSION-win64.zip, the programs with
#   their documents in one folder of that name.
# - `cpack --config CPackSourceConfig.cmake`: the source release curvfit-VERSION.tar.gz.
set(CPACK_PACKAGE_NAME curvfit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the curvfit authors")
set(CPACK_PACKAGE_CONTACT "${CURVFIT_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Every value written into the CPack configuration as it is (the ignore patterns hold
# backslashes).
set(CPACK_VERBATIM_VARIABLES ON)

get_property(debian_components GLOBAL PROPERTY CURVFIT_DEBIAN_COMPONENTS)
set(CPACK_COMPONENTS_ALL ${debian_components})

# Debian: one package per component. The summary and description are each component's own
# (CPACK_PACKAGE_DESCRIPTION_SUMMARY stays unset, or CPack would put it before every one).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CURVFIT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE curvfit)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are those dpkg-shlibdeps finds in the packed binaries, with those declared.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
foreach(component IN LISTS debian_components)
  string(TOUPPER ${component} upper)
  foreach(field NAME SECTION SUMMARY DESCRIPTION DEPENDS)
    get_property(${field} GLOBAL PROPERTY CURVFIT_DEBIAN_${component}_${field})
  endforeach()
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${NAME})
  set(CPACK_DEBIAN_${upper}_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION ${SECTION})
  set(CPACK_DEBIAN_${upper}_DESCRIPTION "${SUMMARY}\n${DESCRIPTION}")
  set(CPACK_DEBIAN_${upper}_PACKAGE_DEPENDS "${DEPENDS}")
endforeach()

# Read by cpack for each generator: the Debian packages install under /usr (the zip and the
# source release hold their files at the top of their folder). And the same package bytes from
# every build of the same sources: unless SOURCE_DATE_EPOCH is set, every time stamp in a
# package is the date of the newest CHANGELOG.md entry, as Debian's own tools take it from
# the changelog.
file(WRITE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake "\
# Made by CMake from cmake/packaging.cmake.
if(CPACK_GENERATOR STREQUAL \"DEB\")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CURVFIT_SOURCE_DATE_EPOCH})
endif()
")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)

# Windows: a zip of the one folder curvfit-VERSION-win64 holding the runtime component.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME curvfit-${PROJECT_VERSION}-win64)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};curvfit;runtime;/")
else()
  set(CPACK_GENERATOR DEB)
endif()

# The source release: the sources as the repository holds them, without build folders, the
# repository itself or the scratch files that editors, Python and libFuzzer leave behind.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME curvfit-${PROJECT_VERSION})
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" source_root "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES
  "^${source_root}/(build|out|Testing)/"
  "^${source_root}/\\.git(/|$)"
  "^${source_root}/CMakeUserPresets\\.json$"
  "^${source_root}/node_modules/"
  "^${source_root}/(crash|leak|oom|slow-unit|timeout)-"
  "/(__pycache__|\\.pytest_cache|\\.mypy_cache|\\.cache|\\.vscode|\\.idea)/"
  "\\.(pyc|swp|swo|orig|rej)$"
  "~$"
  "/\\.#"
  "/#[^/]*#$")

include(CPack)
