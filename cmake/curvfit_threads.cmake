# SPDX-License-Identifier: MIT
# How the scan counts the processors it may run on and starts its threads.
#
# Where the system has sched_getaffinity (Linux), the count is of the processors the process's
# affinity allows, one system call that also keeps a process confined to a few processors
# (taskset, a container's cpuset) from starting a thread for every processor of the machine;
# elsewhere it is the C++ library's hardware_concurrency.
#
# Where POSIX threads can be given a stack of the process's own (pthread_attr_setstack, and
# mmap for the stacks), the scan's helper threads run on stacks it keeps: starting one then maps
# nothing and its end gives nothing back to the system, each of which took the memory map's
# lock while the other threads ran. Not under emscripten, whose mmap takes the stacks from the
# module's heap and whose build starts no threads. Warnings count as failure: a build with
# CURVFIT_WERROR must not break on them.
include(${CMAKE_CURRENT_LIST_DIR}/curvfit_probes.cmake)

curvfit_begin_probes()
check_cxx_source_compiles([=[
#include <sched.h>
int main() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  return sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
}
]=] CURVFIT_HAVE_SCHED_GETAFFINITY)
if(NOT EMSCRIPTEN AND CMAKE_USE_PTHREADS_INIT)
  set(CMAKE_REQUIRED_LIBRARIES Threads::Threads)
  check_cxx_source_compiles([=[
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
static void* run(void*) { return nullptr; }
int main() {
  void* memory = mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (memory == MAP_FAILED || mprotect(memory, 4096, PROT_NONE) != 0) return 1;
  pthread_attr_t attr;
  pthread_t thread;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, static_cast<char*>(memory) + 4096, (1 << 20) - 4096);
  const int failed = pthread_create(&thread, &attr, run, nullptr);
  pthread_attr_destroy(&attr);
  return failed != 0 || pthread_join(thread, nullptr) != 0 || sysconf(_SC_PAGESIZE) <= 0;
}
]=] CURVFIT_HAVE_THREAD_STACKS)
  unset(CMAKE_REQUIRED_LIBRARIES)
endif()
curvfit_end_probes()

# Lets the target's sources see CURVFIT_HAVE_SCHED_GETAFFINITY and CURVFIT_HAVE_THREAD_STACKS.
function(curvfit_processor_definitions target)
  curvfit_feature_definitions(${target} CURVFIT_HAVE_SCHED_GETAFFINITY CURVFIT_HAVE_THREAD_STACKS)
endfunction()
