# SPDX-License-Identifier: MIT
# Builds the program in consumer/ against curvfit, through the installed package
# (ROUTE=package: installs BUILD_DIR into a scratch prefix first) or through add_subdirectory
# (ROUTE=subdirectory), with the compiler and flags of the build under test, and runs it.
include("${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cmake")
curvfit_scratch_folder(SCRATCH "${SCRATCH}")

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${output}")
  endif()
endfunction()

if(ROUTE STREQUAL "package")
  run_step("cmake --install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${SCRATCH}/prefix")
  set(route_args "-DCMAKE_PREFIX_PATH=${SCRATCH}/prefix")
else()
  set(route_args "-DCURVFIT_SOURCE_DIR=${SOURCE_DIR}" "-DCURVFIT_WERROR=${WERROR}")
endif()

run_step("configuring the consumer"
  "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/tests/consumer" -B "${SCRATCH}/build" -G "${GENERATOR}"
  "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" ${route_args})
run_step("building the consumer" "${CMAKE_COMMAND}" --build "${SCRATCH}/build")

execute_process(COMMAND "${SCRATCH}/build/consumer" RESULT_VARIABLE status OUTPUT_VARIABLE output)
string(CONCAT expected "10 points, converged after 5 iterations: y = 1.875 + 1.359375 x\n"
       "Results of analysis of data file : ten.xy after 5 iterations\n")
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "the consumer answered ${status}:\n${output}\nexpected:\n${expected}")
endif()
curvfit_remove_scratch_folder("${SCRATCH}")
