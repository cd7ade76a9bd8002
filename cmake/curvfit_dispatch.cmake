# SPDX-License-Identifier: MIT
# Run-time dispatch of the evaluation kernel to wider vector instructions, where the toolchain
# can do it. The kernel's target_clones attribute needs the loader's indirect functions
# (ifunc, on ELF systems such as Linux with glibc; not on Windows, macOS or musl) and names x86
# instruction sets, so the probe compiles and links a called function with exactly that
# attribute, shaped as the kernel is (internal, declared nowhere else). Warnings count as
# failure: a build with CURVFIT_WERROR must not break on them.
include(${CMAKE_CURRENT_LIST_DIR}/curvfit_probes.cmake)

curvfit_begin_probes()
check_cxx_source_compiles([=[
namespace {
__attribute__((target_clones("avx2", "default"))) int twice(int x) { return 2 * x; }
}
int main(int argc, char**) { return twice(argc) - 2 * argc; }
]=] CURVFIT_HAVE_TARGET_CLONES)
curvfit_end_probes()
if(CURVFIT_HAVE_TARGET_CLONES)
  message(STATUS "Evaluation kernel: AVX2 clone chosen at run time")
else()
  message(STATUS "Evaluation kernel: one build for every CPU (no target_clones dispatch)")
endif()

# Lets the target's sources see CURVFIT_HAVE_TARGET_CLONES. Without it they take the plain
# path, which gives the same bits.
function(curvfit_dispatch_definitions target)
  curvfit_feature_definitions(${target} CURVFIT_HAVE_TARGET_CLONES)
endfunction()
