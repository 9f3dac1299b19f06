#pragma once

#include <cstdint>

// One entry of the options' resolution list. Equal by size alone: the same size at another
// refresh rate is the same choice for the resolution dropdown.
struct ScreenResolution {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t refreshRate = 0;

    bool operator==(const ScreenResolution& other) const { return width == other.width && height == other.height; }
};
