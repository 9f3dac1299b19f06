/*
 * Pairs two 32-bit integers that compare member by member; a default-made point is (0, 0).
 */
#pragma once

#include <cstdint>

namespace Brisel::Sdk {

// A whole-number point.
struct Point {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    constexpr Point() = default;
    constexpr Point(std::int32_t x, std::int32_t y) : X(x), Y(y) {}
    bool operator==(const Point&) const = default;
};

}  // namespace Brisel::Sdk
