# SPDX-License-Identifier: MIT
# Configures curvfit from scratch as a newcomer without GoogleTest and Google Benchmark would:
# the configure says what it skips, and the example builds and prints its report. Then as a
# packager does, with CTest's -DBUILD_TESTING=OFF and GoogleTest at hand: the configure says it
# builds no test, and none is made or listed.
include("${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cmake")
curvfit_scratch_folder(SCRATCH "${SCRATCH}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH}" -G "${GENERATOR}"
          "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
          "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" "-DCURVFIT_WERROR=${WERROR}"
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the configure failed (${status}):\n${output}")
endif()
foreach(skipped "GoogleTest not found" "Google Benchmark not found")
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
