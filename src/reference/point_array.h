// SPDX-License-Identifier: MIT
// Storage sized to a fit's points, indexed as the least-squares loops count them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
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

// Says that the entries of a point_array are about to be overwritten, so that they need no
// value first.
struct for_overwrite_t {};
inline constexpr for_overwrite_t for_overwrite{};

// std::allocator, except that an entry made without a value is default-initialised (a number
// is left unset) rather than value-initialised: point_array makes such entries only for
// for_overwrite.
template <class T>
struct overwrite_allocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = overwrite_allocator<U>;
    };
    overwrite_allocator() = default;
    template <class U>
    overwrite_allocator(const overwrite_allocator<U>&) noexcept {}

    template <class U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Arguments>
    void construct(U* place, Arguments&&... arguments) {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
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
    // count entries with no value yet, every one of which the caller sets before reading it.
    point_array(std::int64_t count, for_overwrite_t) : items_(static_cast<std::size_t>(count)) {}

    // Makes count entries; those kept keep their values, new ones are value-initialised.
    void resize(std::int64_t count) {
        items_.resize(static_cast<std::size_t>(count), T{});
    }
    // Makes count entries; those kept keep their values, new ones have none yet: the caller
    // sets every one before reading it.
    void resize(std::int64_t count, for_overwrite_t) {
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
    std::vector<T, overwrite_allocator<T>> items_;
};

}  // namespace curvfit
