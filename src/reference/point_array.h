// SPDX-License-Identifier: MIT
// Storage sized to a fit's points, indexed as the least-squares loops count them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fit/workspace.h"

namespace curvfit {

// One entry per power of the model, as a row of the design holds them: a plain array indexed
// by the power's place, value-initialised to zeros.
template <class T>
struct term_row {
    T entries[MAX_TERMS];

    T& operator[](int c) {
        return entries[c];
    }
    const T& operator[](int c) const {
        return entries[c];
    }
    T* data() {
        return entries;
    }
    const T* data() const {
        return entries;
    }
};

// One entry per point (or per working row), any number of them: a std::vector whose index is
// the signed point number the loops over points use.
template <class T>
class point_array {
  public:
    point_array() = default;
    explicit point_array(std::int64_t count, const T& value = T{})
        : items_(static_cast<std::size_t>(count), value) {}

    // Makes count entries; those kept keep their values, new ones are value.
    void resize(std::int64_t count) {
        items_.resize(static_cast<std::size_t>(count));
    }
    // Makes count entries, every one value.
    void assign(std::int64_t count, const T& value) {
        items_.assign(static_cast<std::size_t>(count), value);
    }
    void clear() {
        items_.clear();
    }

    std::int64_t size() const {
        return static_cast<std::int64_t>(items_.size());
    }
    T* data() {
        return items_.data();
    }
    const T* data() const {
        return items_.data();
    }
    T& operator[](std::int64_t i) {
        return items_[static_cast<std::size_t>(i)];
    }
    const T& operator[](std::int64_t i) const {
        return items_[static_cast<std::size_t>(i)];
    }

  private:
    std::vector<T> items_;
};

}  // namespace curvfit
