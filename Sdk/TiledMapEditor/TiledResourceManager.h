#pragma once

#include "Sdk/TiledMapEditor/Models/TileSet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brisel::Sdk {

// Tileset documents from the resources under "TiledMap/", read once and kept for the process.
class TiledResourceManager {
public:
    // Whole-file bound of a tileset document: far above the properties of any real tileset.
    static constexpr std::uint64_t MaxTileSetBytes = 4ull * 1024 * 1024;

    // Resource name -> tileset; entries are never removed (cleared only by the test host's reset).
    static std::map<std::string, std::shared_ptr<const TileSet>, std::less<>>& TileSets();

    // The tileset behind a map's "source": the cached one, or the resource "TiledMap/" + name read
    // now and cached, where the name is the source without ".json" and "../". A source that
    // resolves outside the resources root counts as missing. None on failure, with the reason.
    static std::shared_ptr<const TileSet> GetTileSetPropertiesByTile(std::string_view source, std::string& error);

    // Only "string" properties are kept; the others are dropped with a warning each. None when the
    // text is no JSON object or a member is malformed; the reason names the member.
    static std::optional<TileSet> ParseTileSet(std::string_view text, std::string& error);

    // "TiledMap/" + the source with every ".json" and every "../" removed.
    static std::string ResourcePath(std::string_view source);
};

}  // namespace Brisel::Sdk
