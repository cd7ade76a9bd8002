# SPDX-License-Identifier: MIT
# find_package(curvfit): the imported target curvfit::core (and the rooms' libraries it links,
# curvfit::fit, curvfit::data and curvfit::report). It needs nothing but the C++ standard
# library.
include("${CMAKE_CURRENT_LIST_DIR}/curvfitTargets.cmake")
