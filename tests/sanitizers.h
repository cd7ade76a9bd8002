// SPDX-License-Identifier: MIT
// Whether the tests run under a sanitizer that reserves address space of its own, so that a
// memory limit set for a child says nothing about the program.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CURVFIT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CURVFIT_SANITIZED 1
#endif
#endif
