# SPDX-License-Identifier: MIT
# curvfit_libcxx13_backports, the static library of cmake/toolchains/libcxx13/double_chars.cpp:
# the double conversions a libc++ 13 build lacks (backports.h there makes them the std:: ones),
# or, in a native build, those its test compares with the C++ library's own. They are written
# on fmt and fast_float, header-only libraries the same for every target, taken from the build
# machine (Debian: libfmt-dev and libfast-float-dev) through a folder of their own under the
# build folder, so that no other of its headers comes with them: the build machine's C library
# would break a cross build. Without those headers the library is not defined.
find_path(CURVFIT_FMT_ROOT fmt/format.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
find_path(CURVFIT_FAST_FLOAT_ROOT fast_float/fast_float.h PATHS /usr/include
          NO_CMAKE_FIND_ROOT_PATH)
if(CURVFIT_FMT_ROOT AND CURVFIT_FAST_FLOAT_ROOT AND NOT TARGET curvfit_libcxx13_backports)
  set(curvfit_double_chars_headers ${PROJECT_BINARY_DIR}/double_chars_headers)
  file(MAKE_DIRECTORY ${curvfit_double_chars_headers})
  file(CREATE_LINK ${CURVFIT_FMT_ROOT}/fmt ${curvfit_double_chars_headers}/fmt SYMBOLIC)
  file(CREATE_LINK ${CURVFIT_FAST_FLOAT_ROOT}/fast_float
       ${curvfit_double_chars_headers}/fast_float SYMBOLIC)
  add_library(curvfit_libcxx13_backports STATIC
              ${PROJECT_SOURCE_DIR}/cmake/toolchains/libcxx13/double_chars.cpp)
  target_include_directories(curvfit_libcxx13_backports SYSTEM PRIVATE
                             ${curvfit_double_chars_headers})
  target_compile_features(curvfit_libcxx13_backports PUBLIC cxx_std_20)
  set_target_properties(curvfit_libcxx13_backports PROPERTIES EXPORT_NAME libcxx13_backports)
  curvfit_target_options(curvfit_libcxx13_backports)
endif()
