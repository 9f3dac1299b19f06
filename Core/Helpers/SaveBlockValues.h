#pragma once

#include "Engine/Math/Vector.h"

#include <nlohmann/json.hpp>

#include <cmath>

// Values of a saved block, read one key at a time: false (and `out` untouched) when the key is
// missing, of the wrong type or not finite, so a damaged key never spoils the others.
namespace Kestrane::Helpers::SaveBlock {

using Json = nlohmann::ordered_json;

inline Json ToJson(engine::Vector3 v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

inline bool ReadFloat(const Json& block, const char* key, float& out) {
    auto it = block.find(key);
    if (it == block.end() || !it->is_number() || !std::isfinite(it->get<double>())) return false;
    out = it->get<float>();
    return true;
}

inline bool ReadBool(const Json& block, const char* key, bool& out) {
    auto it = block.find(key);
    if (it == block.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

inline bool ReadVector(const Json& block, const char* key, engine::Vector3& out) {
    auto it = block.find(key);
    if (it == block.end() || !it->is_object()) return false;
    engine::Vector3 v;
    if (!ReadFloat(*it, "x", v.x) || !ReadFloat(*it, "y", v.y) || !ReadFloat(*it, "z", v.z)) return false;
    out = v;
    return true;
}

}  // namespace Kestrane::Helpers::SaveBlock
