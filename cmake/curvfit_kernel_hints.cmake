# SPDX-License-Identifier: MIT
# The hints the evaluation kernel gives the compiler (src/fit/kernel_hints.h): that its
# block loop is inlined into each caller, so that every clone compiles it for its own
# instructions, and that its arrays do not overlap, so that the sums stay in vector registers.
# Each is probed as the kernel writes it, warnings counting as failure (a build with
# CURVFIT_WERROR must not break on them); a compiler without one builds the kernel without
# that hint, which gives the same bits.
include(CheckCXXSourceCompiles)

set(CMAKE_REQUIRED_QUIET ON)
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
  set(CMAKE_REQUIRED_FLAGS "-Werror")
elseif(MSVC)
  set(CMAKE_REQUIRED_FLAGS "/WX")
endif()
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
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_QUIET)

# Lets the target's sources see which hints the compiler takes.
function(curvfit_kernel_hint_definitions target)
  foreach(hint CURVFIT_HAVE_ALWAYS_INLINE CURVFIT_HAVE_RESTRICT)
    if(${hint})
      target_compile_definitions(${target} PRIVATE ${hint})
    endif()
  endforeach()
endfunction()
