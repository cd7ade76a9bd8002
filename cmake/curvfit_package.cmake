# SPDX-License-Identifier: MIT
# The installed CMake package: find_package(curvfit) gives curvfit::core, the fit, with its
# headers under include/curvfit/. It is the static libraries of the rooms it holds
# (libcurvfit_fit.a, libcurvfit_data.a, libcurvfit_report.a, libcurvfit_text.a), exported
# beside it as curvfit::fit and so on for the linker; a consumer names curvfit::core alone.
include(CMakePackageConfigHelpers)

get_target_property(core_rooms curvfit_core INTERFACE_LINK_LIBRARIES)
# The WebAssembly build's text/ needs the double conversions of its C++ library beside it.
if(EMSCRIPTEN)
  list(APPEND core_rooms curvfit_libcxx13_backports)
endif()
install(TARGETS curvfit_core ${core_rooms} EXPORT curvfit_targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
# The headers as <curvfit/ROOM/NAME.h>: the package's include folder is include/ alone.
foreach(header IN LISTS CURVFIT_PUBLIC_HEADERS)
  get_filename_component(room ${header} DIRECTORY)
  install(FILES src/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/curvfit/${room}
          COMPONENT development)
endforeach()
install(EXPORT curvfit_targets
  NAMESPACE curvfit::
  FILE curvfitTargets.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/curvfit
  COMPONENT development)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/curvfitConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES cmake/curvfitConfig.cmake ${PROJECT_BINARY_DIR}/curvfitConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/curvfit
  COMPONENT development)
