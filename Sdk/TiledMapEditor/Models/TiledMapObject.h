#pragma once

#include <map>
#include <string>

namespace Brisel::Sdk {

// One object of a tile map, in a bottom-left, y-up space with counter-clockwise rotation.
struct TiledMapObject {
    float X = 0.0f;
    float Y = 0.0f;
    float RotationZ = 0.0f;  // degrees
    // The tile's properties when the object is drawn from a tile, then the object's own on top.
    std::map<std::string, std::string> CustomProperties;
};

}  // namespace Brisel::Sdk
