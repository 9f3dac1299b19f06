#pragma once

#include "Sdk/TiledMapEditor/Models/TileSet.h"
#include "Sdk/TiledMapEditor/Models/TiledMap.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brisel::Sdk {

// Reads tile maps saved in the Tiled JSON format, with external tilesets from the resources under
// "TiledMap/", into plain records. Maps are untrusted input: every size is checked before anything
// is allocated, and a failure is one error naming the map and the member.
class TiledMapParser {
public:
    using Json = nlohmann::ordered_json;
    // Global tile id -> the tile's properties, shared with the tileset cache.
    using TileProperties = std::map<std::int64_t, std::shared_ptr<const TileSet::Properties>>;

    // A map document longer than this is refused: about a million tiles, far beyond any map of a
    // phone game, while its parse tree costs several times the text.
    static constexpr std::size_t MaxMapTextBytes = 16 * 1024 * 1024;
    // Map and layer sides in tiles, and tile sides in pixels; pixel sizes must also fit an int.
    static constexpr int MaxTilesPerSide = 65536;
    static constexpr int MaxTilePixels = 65536;

    // The map in `text`; `mapName` names it in errors. None on failure, with one logged error that
    // `error` also receives.
    static std::optional<TiledMap> Parse(std::string_view mapName, std::string_view text, std::string& error);

    // The properties of every tile of the map's tilesets by global id (firstgid + local id); a later
    // tileset wins on the same id. Reads each tileset the cache does not hold yet.
    static std::optional<TileProperties> GetTileProperties(const Json& map, std::string& error);
    // Objects with y flipped against `mapHeight` (pixels) and counter-clockwise rotation; an object
    // drawn from a tile starts from a copy of that tile's properties, whatever its flip flags.
    // Errors name an entry by its place in `objects` ("objects[3]").
    static std::optional<std::vector<TiledMapObject>> ParseObjects(const std::vector<const Json*>& objects, int mapHeight,
                                                                   const TileProperties& tileProperties,
                                                                   std::string& error);
    // Layers without data are skipped; data must hold at least width x height tile ids. Errors name
    // a layer by its place in `layers` ("layers[1]").
    static std::optional<std::vector<TileLayer>> ParseTileLayers(const std::vector<const Json*>& layers,
                                                                 std::string& error);

    // The low bits of a gid that name the tile; the top four are the flip and rotation flags.
    static constexpr std::uint32_t TileIdMask = 0x0FFFFFFFu;
};

}  // namespace Brisel::Sdk
