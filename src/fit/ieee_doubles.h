// SPDX-License-Identifier: MIT
// Refuses builds whose double arithmetic would give other bits than every other build's.
#pragma once

#include <cfloat>

// Every sum, product and quotient of the fit must be rounded to a double at each step, as on
// SSE2 or any other IEEE double unit. x87 arithmetic keeps 80-bit intermediates (and GCC's
// -mfpmath=387 says so through FLT_EVAL_METHOD 2), which changes results in the last bits.
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "curvfit needs doubles evaluated as doubles (FLT_EVAL_METHOD 0): use SSE2, not x87"
#endif

// Fast-math lets the compiler reorder, contract and approximate: other bits on every build.
#if defined(__FAST_MATH__)
#error "curvfit must not be built with fast-math: it changes the fit's results"
#endif
