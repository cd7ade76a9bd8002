# SPDX-License-Identifier: MIT
# The hints the evaluation kernel gives the compiler (src/fit/kernel_hints.h): that its
# block loop is inlined into each caller, so that every clone compiles it for its own
# instructions, and that its arrays do not overlap, so that the sums stay in vector registers.
# Each is probed as the kernel writes it, warnings counting as failure (a build with
# CURVFIT_WERROR must not break on them); a compiler without one builds the kernel without
# that hint, which gives the same bits.
include(${CMAKE_CURRENT_LIST_DIR}/curvfit_probes.cmake)

curvfit_begin_probes()
check_cxx_source_compiles([=[
template <int N>
[[gnu::always_inline]] inline int times(int x) { return N * x; }
int main(int argc, char**) { return times<2>(argc) - 2 * argc; }
]=] CURVFIT_HAVE_ALWAYS_INLINE)
check_cxx_source_compiles([=[
namespace {
int copy(const int* __restrict from, int* __restrict to) { *to = *from; return *to; }
}
int main(int argc, char**) { int to = 0; return copy(&argc, &to) - argc; }
]=] CURVFIT_HAVE_RESTRICT)
curvfit_end_probes()

# Lets the target's sources see which hints the compiler takes.
function(curvfit_kernel_hint_definitions target)
  curvfit_feature_definitions(${target} CURVFIT_HAVE_ALWAYS_INLINE CURVFIT_HAVE_RESTRICT)
endfunction()
