# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a release build folder packs what a user of the
# programs needs, the install rules' runtime component (programs, manual pages, examples),
# under /usr. The library, headers and CMake package for embedding the fit stay out of it.
set(CPACK_PACKAGE_NAME curvfit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "curvfit maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fit a sum of integer powers of X to measured (X, Y) pairs")
set(CPACK_PACKAGE_DESCRIPTION "\
curvfit reads (X, Y) pairs from a text file, fits a sum of the integer
powers of X from X^-2 to X^5 chosen on its command line with a
derivative-free simplex search, and writes a fixed-layout MS-DOS text
report of the coefficients, the mean deviation reached and a table
comparing every given Y with the fitted one. Its results are the same
bits on every platform.")
set(CURVFIT_PACKAGE_MAINTAINER
    "curvfit maintainers <maintainers@users.noreply.c-seed-b55ee75e.example>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${CURVFIT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CURVFIT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are those dpkg-shlibdeps finds in the packed programs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};curvfit;runtime;/")
include(CPack)
