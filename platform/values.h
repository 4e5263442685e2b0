#pragma once
// The value types the program works with: texts are zero-terminated byte strings in the ANSI
// code page (936 for the program's own texts), byte arrays are lengths and bytes, and arrays
// are 1-based with every index checked.

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "platform/fatal_error.h"

// Empty and absent are the same text; comparisons are byte by byte (std::string's own).
using Text = std::string;
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The one float-to-int conversion of the program: truncates toward zero; NaN gives 0 and
// values beyond the int range give its nearest end.
constexpr int TruncToInt(double value) noexcept {
    if (value != value) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Rounds to `decimals` places, halves away from zero (2.5 -> 3, -2.5 -> -3).
inline double RoundHalfAway(double value, int decimals = 0) noexcept {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// A 1-based array whose every index and size is checked; a bad one is fatal.
template <class T>
class Array1 {
public:
    Array1() = default;
    explicit Array1(long count) { Resize(count); }

    long Size() const noexcept { return static_cast<long>(items_.size()); }
    bool Empty() const noexcept { return items_.empty(); }

    T& operator()(long index) { return items_[Checked(index)]; }
    const T& operator()(long index) const { return items_[Checked(index)]; }

    void Resize(long count) {
        if (count < 0) FatalError("数组大小无效。");
        items_.resize(static_cast<std::size_t>(count));
    }
    T& Append(T value) {
        items_.push_back(std::move(value));
        return items_.back();
    }
    void Clear() noexcept { items_.clear(); }

    auto begin() noexcept { return items_.begin(); }
    auto end() noexcept { return items_.end(); }
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

private:
    std::size_t Checked(long index) const {
        if (index < 1 || index > Size()) FatalError("数组下标越界。");
        return static_cast<std::size_t>(index - 1);
    }
    std::vector<T> items_;
};
