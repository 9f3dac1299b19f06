#pragma once

#include "Sdk/TiledMapEditor/Models/TileLayer.h"
#include "Sdk/TiledMapEditor/Models/TiledMapObject.h"

#include <vector>

namespace Brisel::Sdk {

// A tile map read from its document: size in pixels, objects and tile layers.
struct TiledMap {
    int Height = 0;  // rows x tile height, pixels
    int Width = 0;   // columns x tile width, pixels
    std::vector<TiledMapObject> Objects;
    std::vector<TileLayer> TileLayers;
};

}  // namespace Brisel::Sdk
