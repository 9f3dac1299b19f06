#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The table of 32 layer names, set from scene settings.
class Layers {
public:
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static void SetName(int layer, std::string name);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void Reset();
};

}  // namespace engine
