#pragma once

#include <array>
#include <cassert>
#include <cstddef>

// A fixed array with the index bounds Lo..Hi of the original declarations
// (1-based rows, years 1900..2155, ...). The index is checked in debug builds;
// callers check it where input decides it.
template <typename T, int Lo, int Hi>
class Feld {
    static_assert(Lo <= Hi);

public:
    static constexpr int low = Lo;
    static constexpr int high = Hi;
    static constexpr std::size_t count = std::size_t(Hi - Lo + 1);

    static constexpr bool in_range(long long i) { return i >= Lo && i <= Hi; }

    T &operator[](int i) {
        assert(in_range(i));
        return a_[std::size_t(i - Lo)];
    }
    const T &operator[](int i) const {
        assert(in_range(i));
        return a_[std::size_t(i - Lo)];
    }

    T *begin() { return a_.data(); }
    T *end() { return a_.data() + count; }
    const T *begin() const { return a_.data(); }
    const T *end() const { return a_.data() + count; }

    void fill(const T &v) { a_.fill(v); }

    friend bool operator==(const Feld &, const Feld &) = default;

private:
    std::array<T, count> a_{};
};
