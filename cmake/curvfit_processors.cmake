# SPDX-License-Identifier: MIT
# How the scan counts the processors it may run on. Where the system has sched_getaffinity
# (Linux), the count is of the processors the process's affinity allows, one system call that
# also keeps a process confined to a few processors (taskset, a container's cpuset) from
# starting a thread for every processor of the machine; elsewhere it is the C++ library's
# hardware_concurrency. Warnings count as failure: a build with CURVFIT_WERROR must not break
# on them.
include(CheckCXXSourceCompiles)

set(CMAKE_REQUIRED_QUIET ON)
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
  set(CMAKE_REQUIRED_FLAGS "-Werror")
endif()
check_cxx_source_compiles([=[
#include <sched.h>
int main() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  return sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
}
]=] CURVFIT_HAVE_SCHED_GETAFFINITY)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_QUIET)

# Lets the target's sources see CURVFIT_HAVE_SCHED_GETAFFINITY.
function(curvfit_processor_definitions target)
  if(CURVFIT_HAVE_SCHED_GETAFFINITY)
    target_compile_definitions(${target} PRIVATE CURVFIT_HAVE_SCHED_GETAFFINITY)
  endif()
endfunction()
