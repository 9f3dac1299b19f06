#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Brisel::Sdk {

// The text properties of a tileset's tiles by local tile id. The dictionaries are shared with the
// process's tileset cache and with every map read from it, so they are never changed once built.
struct TileSet {
    using Properties = std::map<std::string, std::string>;

    std::map<std::int64_t, std::shared_ptr<const Properties>> CustomPropertiesByTile;
};

}  // namespace Brisel::Sdk
