# SPDX-License-Identifier: MIT
# Boost.Math's headers for the companions' Student-t quantiles (header-only: nothing is
# linked). curvfit_boost_math, an interface target, gives them as system headers, whose
# warnings are not the project's. A native build finds Boost's CMake package (Debian:
# libboost-math-dev); a cross build, which looks only under its target's root, takes the build
# machine's headers, linked into a folder of their own so that no other header of the build
# machine comes with them: Boost.Math is the same C++ source for every target.
find_package(Boost 1.71 QUIET CONFIG COMPONENTS headers)
add_library(curvfit_boost_math INTERFACE)
if(Boost_FOUND)
  target_link_libraries(curvfit_boost_math INTERFACE Boost::headers)
  message(STATUS "Boost.Math: headers of Boost ${Boost_VERSION}")
else()
  find_path(CURVFIT_BOOST_MATH_ROOT boost/math/distributions/students_t.hpp PATHS /usr/include
            NO_CMAKE_FIND_ROOT_PATH)
  if(NOT CURVFIT_BOOST_MATH_ROOT)
    message(FATAL_ERROR "Boost.Math's headers not found (boost/math/distributions/"
            "students_t.hpp): the companions' Student-t quantiles need them. On Debian: "
            "apt-get install libboost-math-dev, or give CURVFIT_BOOST_MATH_ROOT the folder "
            "that holds boost/.")
  endif()
  set(curvfit_boost_folder ${PROJECT_BINARY_DIR}/boost_headers)
  file(MAKE_DIRECTORY ${curvfit_boost_folder})
  file(CREATE_LINK ${CURVFIT_BOOST_MATH_ROOT}/boost ${curvfit_boost_folder}/boost SYMBOLIC)
  target_include_directories(curvfit_boost_math SYSTEM INTERFACE ${curvfit_boost_folder})
  message(STATUS "Boost.Math: the build machine's headers in ${CURVFIT_BOOST_MATH_ROOT}")
endif()
