# SPDX-License-Identifier: MIT
# Run-time dispatch of the evaluation kernel to wider vector instructions, where the toolchain
# can do it. The kernel's target_clones attribute needs the loader's indirect functions
# (ifunc, on ELF systems such as Linux with glibc; not on Windows, macOS or musl) and names x86
# instruction sets, so the probe compiles and links a called function with exactly that
# attribute, shaped as the kernel is (internal, declared nowhere else). Warnings count as
# failure: a build with CURVFIT_WERROR must not break on them.
include(CheckCXXSourceCompiles)

set(CMAKE_REQUIRED_QUIET ON)
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
  set(CMAKE_REQUIRED_FLAGS "-Werror")
endif()
check_cxx_source_compiles([=[
namespace {
__attribute__((target_clones("avx2", "default"))) int twice(int x) { return 2 * x; }
}
int main(int argc, char**) { return twice(argc) - 2 * argc; }
]=] CURVFIT_HAVE_TARGET_CLONES)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_QUIET)
if(CURVFIT_HAVE_TARGET_CLONES)
  message(STATUS "Evaluation kernel: AVX2 clone chosen at run time")
else()
  message(STATUS "Evaluation kernel: one build for every CPU (no target_clones dispatch)")
endif()

# Lets the target's sources see CURVFIT_HAVE_TARGET_CLONES. Without it they take the plain
# path, which gives the same bits.
function(curvfit_dispatch_definitions target)
  if(CURVFIT_HAVE_TARGET_CLONES)
    target_compile_definitions(${target} PRIVATE CURVFIT_HAVE_TARGET_CLONES)
  endif()
endfunction()
