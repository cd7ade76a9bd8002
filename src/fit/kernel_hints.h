// SPDX-License-Identifier: MIT
// The evaluation kernel's hints to the compiler, where the configure step found that the
// compiler takes them (cmake/curvfit_kernel_hints.cmake); without them it is the same code
// and gives the same bits, only maybe slower.
#pragma once

// A function inlined into every caller, so that each clone of its caller compiles it for the
// clone's own instructions.
#if defined(CURVFIT_HAVE_ALWAYS_INLINE)
#define CURVFIT_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define CURVFIT_ALWAYS_INLINE inline
#endif

// A pointer through which alone the memory it reaches is accessed while it lives, so that
// stores through others need not reload it.
#if defined(CURVFIT_HAVE_RESTRICT)
#define CURVFIT_RESTRICT __restrict
#else
#define CURVFIT_RESTRICT
#endif
