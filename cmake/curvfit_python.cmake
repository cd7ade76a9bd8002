# SPDX-License-Identifier: MIT
# The Python module `curvfit` (src/python/): the fit, the reader, the report, the
# least-squares reference, the scan and the picture for Debian's Python 3, built with pybind11.
# On by default when curvfit is the project being built (a project that adds it with
# add_subdirectory turns it on itself); skipped with one configure line where a part it needs
# is missing, and in cross builds (the build machine's Python cannot load a module for another
# system).
option(CURVFIT_PYTHON "Build the Python module (needs pybind11 and Python 3 with numpy)"
       ${PROJECT_IS_TOP_LEVEL})

set(CURVFIT_PYTHON_BUILT OFF)
if(NOT CURVFIT_PYTHON)
  return()
endif()
if(CMAKE_CROSSCOMPILING)
  message(STATUS "Cross build: the Python module is not built")
  return()
endif()

# Debian's own Python, not one that comes first on PATH (pyenv, a virtual environment): its
# headers, its numpy and its dist-packages are the ones the module is built and installed for.
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The Python 3 the module is built for")
endif()
find_package(Python3 3.8 QUIET COMPONENTS Interpreter Development.Module)
if(Python3_FOUND)
  find_package(pybind11 2.6 CONFIG QUIET)
endif()
if(NOT Python3_FOUND OR NOT pybind11_FOUND)
  message(STATUS "Python 3 with its headers, or pybind11, not found: the Python module is not built")
  return()
endif()
execute_process(COMMAND ${Python3_EXECUTABLE} -c "import numpy"
                RESULT_VARIABLE numpy_status OUTPUT_QUIET ERROR_QUIET)
if(NOT numpy_status EQUAL 0)
  message(STATUS "numpy not found for ${Python3_EXECUTABLE}: the Python module is not built")
  return()
endif()

set(CURVFIT_PYTHON_BUILT ON)
message(STATUS "Python module: for ${Python3_EXECUTABLE} ${Python3_VERSION}, pybind11 ${pybind11_VERSION}")

# The package folder in the build: the extension module beside the package's Python files, so
# that PYTHONPATH=<build>/python imports it as it will be installed.
set(CURVFIT_PYTHON_DIR ${PROJECT_BINARY_DIR}/python)

# The extension module curvfit._curvfit. It compiles the shared rooms' sources again, as
# position-independent code for a shared object, rather than making the programs' own
# libraries position-independent: the programs keep exactly the code they had. The same
# sources, definitions and options give the same bits (the module's tests check them against
# the programs). pybind11's and Python's headers come from imported targets, so they are
# system headers: their warnings are not ours. NO_EXTRAS: no link-time optimisation, which
# would compile the rooms' code again with options other than curvfit_target_options.
set(curvfit_python_rooms curvfit_ranges curvfit_picture curvfit_reference curvfit_report
    curvfit_data curvfit_fit curvfit_platform curvfit_text)
set(curvfit_python_room_sources "")
foreach(room IN LISTS curvfit_python_rooms)
  # Each room names its sources from its own folder.
  get_target_property(sources ${room} SOURCES)
  get_target_property(folder ${room} SOURCE_DIR)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
    list(APPEND curvfit_python_room_sources ${source})
  endforeach()
endforeach()
pybind11_add_module(curvfit_python MODULE NO_EXTRAS
  src/python/module.cpp
  src/python/python_input.cpp
  src/python/python_points.cpp
  src/python/python_data.cpp
  src/python/python_model.cpp
  src/python/python_fit.cpp
  src/python/python_reference.cpp
  src/python/python_intervals.cpp
  src/python/python_scan.cpp
  ${curvfit_python_room_sources})
set_target_properties(curvfit_python PROPERTIES
  OUTPUT_NAME _curvfit
  LIBRARY_OUTPUT_DIRECTORY ${CURVFIT_PYTHON_DIR}/curvfit)
foreach(room IN LISTS curvfit_python_rooms)
  target_include_directories(curvfit_python PRIVATE
                             $<TARGET_PROPERTY:${room},INCLUDE_DIRECTORIES>)
  target_compile_definitions(curvfit_python PRIVATE
                             $<TARGET_PROPERTY:${room},COMPILE_DEFINITIONS>)
endforeach()
target_link_libraries(curvfit_python PRIVATE Threads::Threads)
target_link_libraries(curvfit_python PRIVATE curvfit_version)
curvfit_target_options(curvfit_python)

# The package's Python files beside the extension module.
set(CURVFIT_PYTHON_FILES
  ${PROJECT_SOURCE_DIR}/src/python/curvfit/__init__.py
  ${PROJECT_SOURCE_DIR}/src/python/curvfit/__init__.pyi
  ${PROJECT_SOURCE_DIR}/src/python/curvfit/_plot.py
  ${PROJECT_SOURCE_DIR}/src/python/curvfit/py.typed)
set(curvfit_python_copies "")
foreach(file IN LISTS CURVFIT_PYTHON_FILES)
  cmake_path(GET file FILENAME name)
  add_custom_command(OUTPUT ${CURVFIT_PYTHON_DIR}/curvfit/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${CURVFIT_PYTHON_DIR}/curvfit/${name}
    DEPENDS ${file}
    VERBATIM)
  list(APPEND curvfit_python_copies ${CURVFIT_PYTHON_DIR}/curvfit/${name})
endforeach()
add_custom_target(curvfit_python_files ALL DEPENDS ${curvfit_python_copies})
add_dependencies(curvfit_python curvfit_python_files)

# Installed where Debian's Python 3 finds modules under the prefix: lib/python3/dist-packages.
set(CURVFIT_PYTHON_INSTALL_DIR lib/python3/dist-packages
    CACHE STRING "Where the Python package goes, relative to the prefix")
if(CURVFIT_INSTALL)
  install(TARGETS curvfit_python LIBRARY DESTINATION ${CURVFIT_PYTHON_INSTALL_DIR}/curvfit
          COMPONENT python)
  install(FILES ${CURVFIT_PYTHON_FILES} DESTINATION ${CURVFIT_PYTHON_INSTALL_DIR}/curvfit
          COMPONENT python)
  # The Debian package python3-curvfit: the module for the one Python version it was built
  # for (its file name carries that version's ABI), and numpy, which it imports. The C and C++
  # runtimes are added from the module itself by dpkg-shlibdeps.
  math(EXPR python_next_minor "${Python3_VERSION_MINOR} + 1")
  set(python_version ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR})
  curvfit_debian_package(python
    NAME python3-curvfit
    SECTION python
    SUMMARY "fit a sum of integer powers of X to (X, Y) pairs, from Python 3"
    DESCRIPTION "\
The Python 3 module curvfit gives scripts and notebooks the fit of the
curvfit program: its data file reader, its derivative-free simplex search
over the powers X^-2 to X^5, its report byte for byte, the least-squares
reference with standard errors and fit statistics, the scan of every power
range and the SVG picture of a report, with the same bits as the programs
and numpy arrays in and out."
    DEPENDS "python3 (>= ${python_version}~), python3 (<< ${Python3_VERSION_MAJOR}.${python_next_minor}), python3-numpy")
endif()
