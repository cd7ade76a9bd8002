# SPDX-License-Identifier: MIT
# Configures curvfit from scratch as a newcomer without GoogleTest, Google Benchmark and
# librsvg would: the configure says what it skips, the example builds and prints its report,
# and curvfit-plot refuses a PNG picture, saying why, writing nothing. Then as a
# packager does, with CTest's -DBUILD_TESTING=OFF and GoogleTest at hand: the configure says it
# builds no test, and none is made or listed.
include("${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cmake")
curvfit_scratch_folder(SCRATCH "${SCRATCH}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH}" -G "${GENERATOR}"
          "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
          "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" "-DCURVFIT_WERROR=${WERROR}"
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
          -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the configure failed (${status}):\n${output}")
endif()
foreach(skipped "GoogleTest not found" "Google Benchmark not found"
                "PNG and PDF pictures: not built in (pkg-config finds no librsvg-2.0")
  string(FIND "${output}" "${skipped}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the configure did not say \"${skipped}\":\n${output}")
  endif()
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" --build "${SCRATCH}" --target example
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output MATCHES "Results of analysis of data file : line.xy")
  message(FATAL_ERROR "building the example failed (${status}):\n${output}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${SCRATCH}" --target curvfit-plot
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building curvfit-plot failed (${status}):\n${output}")
endif()
file(MAKE_DIRECTORY "${SCRATCH}/pictures")
file(COPY "${SOURCE_DIR}/examples/line.report" DESTINATION "${SCRATCH}/pictures")
execute_process(COMMAND "${SCRATCH}/curvfit-plot" line.report fit.png
                WORKING_DIRECTORY "${SCRATCH}/pictures" RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB left RELATIVE "${SCRATCH}/pictures" "${SCRATCH}/pictures/*" "${SCRATCH}/pictures/.*")
set(refusal "curvfit-plot: cannot write picture fit.png: built without librsvg, which PNG needs; write an .svg instead\n")
if(NOT status EQUAL 1 OR NOT out STREQUAL "" OR NOT err STREQUAL refusal OR
   NOT left STREQUAL "line.report")
  message(FATAL_ERROR "curvfit-plot built without librsvg, asked for fit.png: status ${status}, "
                      "output \"${out}\", messages \"${err}\", files ${left}")
endif()

set(packaged "${SCRATCH}/packaged")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${packaged}" -G "${GENERATOR}"
          "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
          "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" "-DCURVFIT_WERROR=${WERROR}" -DBUILD_TESTING=OFF
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the configure with -DBUILD_TESTING=OFF failed (${status}):\n${output}")
endif()
string(FIND "${output}" "BUILD_TESTING is OFF: the tests are not built" at)
if(at EQUAL -1 OR EXISTS "${packaged}/CTestTestfile.cmake" OR
   EXISTS "${packaged}/tests/CMakeFiles/curvfit_tests.dir")
  message(FATAL_ERROR "the configure with -DBUILD_TESTING=OFF set up the tests:\n${output}")
endif()
curvfit_remove_scratch_folder("${SCRATCH}")
