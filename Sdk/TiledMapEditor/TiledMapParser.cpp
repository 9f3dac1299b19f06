/*
 * Turns the text of a Tiled map into a TiledMap with y pointing up. Parse hands the text to
 * ParseDocument, which checks its length, parses it, loads the tile properties of its tilesets,
 * gathers pointers to the object and layer nodes, and then converts those nodes. The order
 * matters: objects copy tile properties and are flipped against the map's pixel height, so both
 * must be known first. The gathered pointers lead into the parsed document, which has to stay
 * alive and unchanged until conversion ends. Failures travel up as an empty result with a reason,
 * and Parse adds the map name and logs it.
 */
#include "Sdk/TiledMapEditor/TiledMapParser.h"

#include "Sdk/TiledMapEditor/TiledJsonReader.h"
#include "Sdk/TiledMapEditor/TiledResourceManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Storage/Json.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <utility>

namespace Brisel::Sdk {

namespace {

using Json = TiledMapParser::Json;
using Reader = TiledJsonReader;
using PathOf = std::function<std::string(std::size_t index)>;

std::string Indexed(std::string_view path, std::size_t index) {
    return std::string(path) + "[" + std::to_string(index) + "]";
}

// The place of `target` in the document, found only when an error needs it: keeping a path per
// object would cost memory on the order of the nesting depth times the objects.
bool FindPath(const Json& node, const Json* target, std::string& path) {
    // Nodes are compared by address, not by value, since two objects with equal contents can sit
    // at different places. A typical result is "layers[1].objects[0]".
    if (&node == target) return true;
    const std::size_t length = path.size();
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            // A failed visit leaves the child's own name on `path`, so each turn starts again from
            // the first `length` characters, the prefix of this node.
            path = std::string(Reader::Member(path.substr(0, length), it.key()));
            if (FindPath(it.value(), target, path)) return true;
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            path = Indexed(path.substr(0, length), i);
            if (FindPath(node[i], target, path)) return true;
        }
    }
    // The target is not below this node, so the path goes back to what the caller passed in.
    path.resize(length);
    return false;
}

// Every element of every array named "objects", at any depth, in document order; an array's own
// elements come before the arrays nested in them.
void CollectObjects(const Json& node, std::vector<const Json*>& out) {
    // Collects pointers, not copies. Elements are taken whatever their kind; ReadObject later
    // refuses those that are not objects, so a bad entry becomes an error instead of vanishing.
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == "objects" && it.value().is_array())
                for (const Json& element : it.value()) out.push_back(&element);
            // Every member is descended into, including an "objects" array whose elements were
            // just taken, which is how objects inside groups are reached.
            CollectObjects(it.value(), out);
        }
    } else if (node.is_array()) {
        for (const Json& element : node) CollectObjects(element, out);
    }
}

// Builds the properties in layers: first a copy of the tile's, then the entry's own over them. On
// failure `out` may already hold some properties, so the caller has to discard it.
bool ReadObject(const Json& entry, const std::string& path, int mapHeight,
                const TiledMapParser::TileProperties& tileProperties, TiledMapObject& out, std::string& error) {
    if (!entry.is_object()) return Reader::Fail(error, "\"" + path + "\" is not an object");
    // A missing gid stays 0, which matches no tile when the tilesets start at firstgid 1.
    // Otherwise the flags are masked off for the lookup: 2147483653 is 0x80000005 and finds tile
    // 5.
    std::uint32_t gid = 0;
    float rotation = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    if (!Reader::ReadUInt32(entry, "gid", path, gid, error) ||
        !Reader::ReadFloat(entry, "rotation", path, rotation, error) ||
        !Reader::ReadFloat(entry, "x", path, x, error) || !Reader::ReadFloat(entry, "y", path, y, error))
        return false;

    // The flags change how the tile is drawn, not which tile it is.
    if (auto tile = tileProperties.find(static_cast<std::int64_t>(gid & TiledMapParser::TileIdMask));
        tile != tileProperties.end() && tile->second)
        out.CustomProperties = *tile->second;

    const Json* properties = nullptr;
    if (!Reader::ReadArray(entry, "properties", path, properties, error)) return false;
    if (properties) {
        for (std::size_t i = 0; i < properties->size(); ++i) {
            const std::string at = Indexed(Reader::Member(path, "properties"), i);
            std::string name;
            std::string value;
            if (!Reader::ReadPropertyName((*properties)[i], at, name, error) ||
                !Reader::ReadPropertyValue((*properties)[i], at, value, error))
                return false;
            // Assignment replaces an existing value, so a tile's "speed" of 1 becomes 3 when the
            // object sets 3. If the entry repeats a name, the last one wins.
            out.CustomProperties[name] = std::move(value);
        }
    }
    out.X = x;
    // Tiled measures y downwards from the top edge. In a map 320 pixels high, y = 100 becomes 220
    // above the bottom.
    out.Y = static_cast<float>(mapHeight) - y;
    // Tiled turns clockwise, so the sign is reversed: 90 becomes -90.
    out.RotationZ = -rotation;
    return true;
}

// There are two kinds of success: `out` holds a layer, or stays empty because the entry has no
// data. Only a false return is an error.
bool ReadLayer(const Json& entry, const std::string& path, std::optional<TileLayer>& out, std::string& error) {
    if (!entry.is_object()) return Reader::Fail(error, "\"" + path + "\" is not an object");
    int height = 0;
    int width = 0;
    // A missing side stays 0. The layer then needs no tile ids and gets an empty grid.
    if (!Reader::ReadInt(entry, "height", path, 0, TiledMapParser::MaxTilesPerSide, height, error) ||
        !Reader::ReadInt(entry, "width", path, 0, TiledMapParser::MaxTilesPerSide, width, error))
        return false;
    const auto data = entry.find("data");
    if (data == entry.end() || data->is_null()) return true;  // no data: the layer is left out
    const std::string dataPath = Reader::Member(path, "data");
    if (!data->is_array())
        return Reader::Fail(error, "\"" + dataPath + "\" is not an array of integers (" +
                                       data->type_name() + "; encoded layer data is not supported)");
    // Checked before the grid is allocated, so the grid never outgrows the document.
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // This also bounds every index used in the loops below: a 3 x 2 layer needs 6 ids and reads up
    // to index 5. Ids beyond that count are ignored.
    if (data->size() < cells)
        return Reader::Fail(error, "\"" + dataPath + "\" has " + std::to_string(data->size()) +
                                       " tile ids, fewer than width " + std::to_string(width) + " x height " +
                                       std::to_string(height));

    TileLayer layer;
    layer.Height = height;
    layer.Width = width;
    layer.Data = TileLayer::Grid(width, height);
    // The document lists ids row by row from the top, while the grid counts rows from the bottom.
    // With width 3 and height 2, id 1 (i = 0, j = 1) goes to column 1, row 1, and id 5 (i = 1, j =
    // 2) to column 2, row 0.
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            const std::size_t index = static_cast<std::size_t>(i) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(j);
            const Json& cell = (*data)[index];
            // Unsigned values are compared as unsigned, because a very large one read as signed
            // would turn negative. Ids above 2147483647 are valid: they carry a flag in the top
            // bit, and the cell keeps it.
            const bool fits = cell.is_number_unsigned()
                                  ? cell.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()
                                  : cell.is_number_integer() && cell.get<std::int64_t>() >= 0 &&
                                        cell.get<std::int64_t>() <= std::numeric_limits<std::uint32_t>::max();
            if (!fits)
                return Reader::Fail(error, "\"" + Indexed(dataPath, index) +
                                               "\" is not a tile id (an unsigned 32-bit integer)");
            // Row 0 of the grid is the bottom row of the map.
            layer.Data(j, height - 1 - i) = static_cast<std::uint32_t>(cell.get<std::uint64_t>());
        }
    }
    // Handed over only after every cell has been read, so a bad id leaves `out` empty.
    out = std::move(layer);
    return true;
}

// Runs `read` over every token; on a failure reads that token again (it fails the same way) under
// its full path, which is worked out only then, to word the error.
template <typename Read>
bool ReadEach(const std::vector<const Json*>& tokens, const PathOf& pathOf, Read&& read, std::string& error) {
    // Stops at the first token that fails. `read` must leave nothing behind when it fails, since
    // it then runs a second time on the same token; the callers here append to their results only
    // after success.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (read(*tokens[i], std::string(), error)) continue;
        // The first message was worded without a path, such as "y" is not a number. The second run
        // replaces it with one naming "layers[1].objects[0].y".
        error.clear();
        read(*tokens[i], pathOf(i), error);
        return false;
    }
    return true;
}

// On success there is one result per token, in the same order. A single bad entry gives up the
// whole list.
std::optional<std::vector<TiledMapObject>> ParseObjectsAt(const std::vector<const Json*>& objects, int mapHeight,
                                                          const TiledMapParser::TileProperties& tileProperties,
                                                          const PathOf& pathOf, std::string& error) {
    std::vector<TiledMapObject> out;
    out.reserve(objects.size());
    const bool ok = ReadEach(
        objects, pathOf,
        [&](const Json& entry, const std::string& path, std::string& err) {
            // A new object for each attempt, so properties gathered before a failure never reach
            // the result.
            TiledMapObject object;
            if (!ReadObject(entry, path, mapHeight, tileProperties, object, err)) return false;
            out.push_back(std::move(object));
            return true;
        },
        error);
    if (!ok) return std::nullopt;
    return out;
}

std::optional<std::vector<TileLayer>> ParseTileLayersAt(const std::vector<const Json*>& layers, const PathOf& pathOf,
                                                        std::string& error) {
    std::vector<TileLayer> out;
    const bool ok = ReadEach(
        layers, pathOf,
        [&](const Json& entry, const std::string& path, std::string& err) {
            std::optional<TileLayer> layer;
            if (!ReadLayer(entry, path, layer, err)) return false;
            // Layers without data add nothing, so the result can be shorter than `layers` and a
            // layer's place in it need not match its place in the document.
            if (layer) out.push_back(std::move(*layer));
            return true;
        },
        error);
    if (!ok) return std::nullopt;
    return out;
}

// ReadInt accepts a missing member and would leave `out` at its default, hence the separate
// presence test. Zero is an allowed size.
bool ReadRequired(const Json& map, std::string_view key, int max, int& out, std::string& error) {
    if (!Reader::Has(map, key)) return Reader::Fail(error, "\"" + std::string(key) + "\" is missing");
    return Reader::ReadInt(map, key, "", 0, max, out, error);
}

bool ReadPixels(const Json& map, std::string_view tilesKey, std::string_view pixelsKey, int& out, std::string& error) {
    int tiles = 0;
    int pixels = 0;
    if (!ReadRequired(map, tilesKey, TiledMapParser::MaxTilesPerSide, tiles, error) ||
        !ReadRequired(map, pixelsKey, TiledMapParser::MaxTilePixels, pixels, error))
        return false;
    // Multiplied in 64 bits because two sides at their limits, 65536 x 65536, give 4294967296,
    // more than an int holds. An ordinary map of 20 tiles of 16 pixels gives 320.
    const std::int64_t product = static_cast<std::int64_t>(tiles) * pixels;
    if (product > std::numeric_limits<int>::max())
        return Reader::Fail(error, "\"" + std::string(tilesKey) + "\" x \"" + std::string(pixelsKey) +
                                       "\" is too large a size in pixels");
    out = static_cast<int>(product);
    return true;
}

std::optional<TiledMap> ParseDocument(std::string_view text, std::string& error) {
    // Tested before parsing, so an oversized text never gets a parse tree. A text of exactly the
    // limit is still accepted.
    if (text.size() > TiledMapParser::MaxMapTextBytes) {
        error = "the document is " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(TiledMapParser::MaxMapTextBytes) + " a map may have";
        return std::nullopt;
    }
    // Owns every node that `objects` and `layers` point to below. Changing it or letting it go
    // before the conversions finish would leave those pointers dangling.
    Json doc;
    if (!TiledJsonReader::ReadDocument(text, doc, error)) return std::nullopt;

    // Tilesets are loaded ahead of the size and layer checks, so when a map has several faults, a
    // tileset error is the one reported.
    auto tileProperties = TiledMapParser::GetTileProperties(doc, error);
    if (!tileProperties) return std::nullopt;

    std::vector<const Json*> objects;
    CollectObjects(doc, objects);

    // Only direct entries of the root "layers" array are considered for tile layers, while
    // CollectObjects walks the whole tree.
    const Json* allLayers = nullptr;
    if (!Reader::ReadArray(doc, "layers", "", allLayers, error)) return std::nullopt;
    std::vector<const Json*> layers;
    std::vector<std::size_t> layerIndexes;  // each selected layer's place in "layers", for errors
    if (allLayers) {
        for (std::size_t i = 0; i < allLayers->size(); ++i) {
            const Json& layer = (*allLayers)[i];
            // find() is called only on objects; for anything else end() fills in. Entries of
            // another kind or type are passed over without an error.
            const auto type = layer.is_object() ? layer.find("type") : layer.end();
            if (layer.is_object() && type != layer.end() && type->is_string() && *type == "tilelayer") {
                layers.push_back(&layer);
                // Grows in step with `layers`. If entries 0 and 2 are tile layers, this holds 0
                // and 2, and a fault in the second one is reported as "layers[2]" and not
                // "layers[1]".
                layerIndexes.push_back(i);
            }
        }
    }

    // A missing member means a finite map. This is settled before any layer is read, because
    // infinite maps keep their tiles in chunks and not in the single array that ReadLayer expects.
    bool infinite = false;
    if (!Reader::ReadBool(doc, "infinite", "", infinite, error)) return std::nullopt;
    if (infinite) {
        error = "TiledMapParser now doesn't support infinity map";
        return std::nullopt;
    }

    TiledMap map;
    if (!ReadPixels(doc, "height", "tileheight", map.Height, error) ||
        !ReadPixels(doc, "width", "tilewidth", map.Width, error))
        return std::nullopt;

    // The lambda searches the whole document for one object's path, a cost paid only when that
    // object fails.
    auto parsedObjects = ParseObjectsAt(
        objects, map.Height, *tileProperties,
        [&](std::size_t i) {
            std::string path;
            FindPath(doc, objects[i], path);
            return path;
        },
        error);
    if (!parsedObjects) return std::nullopt;
    auto parsedLayers =
        ParseTileLayersAt(layers, [&](std::size_t i) { return Indexed("layers", layerIndexes[i]); }, error);
    if (!parsedLayers) return std::nullopt;
    map.Objects = std::move(*parsedObjects);
    map.TileLayers = std::move(*parsedLayers);
    return map;
}

}  // namespace

// `error` is written only on failure. The name is shortened by itself first, so that a very long
// one cannot use up the line's limit of 600 and push out the reason.
std::optional<TiledMap> TiledMapParser::Parse(std::string_view mapName, std::string_view text, std::string& error) {
    std::string reason;
    auto map = ParseDocument(text, reason);
    if (map) return map;
    // Member names in the reason come from the document: the whole line is kept short.
    error = engine::ShortenForLog("map \"" + engine::ShortenForLog(mapName, 200) + "\": " + reason, 600);
    engine::LogError("TiledMapParser", error);
    return std::nullopt;
}

// An empty map is a normal answer, for no tilesets or no tile properties; only nullopt means
// failure.
std::optional<TiledMapParser::TileProperties> TiledMapParser::GetTileProperties(const Json& map, std::string& error) {
    const Json* tileSets = nullptr;
    if (!Reader::ReadArray(map, "tilesets", "", tileSets, error)) return std::nullopt;
    TileProperties out;
    if (!tileSets) return out;  // a map of shapes only needs no tileset
    for (std::size_t i = 0; i < tileSets->size(); ++i) {
        const Json& entry = (*tileSets)[i];
        const std::string path = Indexed("tilesets", i);
        if (!entry.is_object()) {
            error = "\"" + path + "\" is not an object";
            return std::nullopt;
        }
        std::int64_t firstGid = 0;
        std::string source;
        // Presence is tested before the reads below because they accept a missing member: firstgid
        // would silently stay 0 and the source empty.
        if (!Reader::Has(entry, "firstgid")) {
            error = "\"" + Reader::Member(path, "firstgid") + "\" is missing";
            return std::nullopt;
        }
        if (!Reader::Has(entry, "source")) {
            error = "\"" + Reader::Member(path, "source") + "\" is missing: tilesets embedded in the map are not supported";
            return std::nullopt;
        }
        if (!Reader::ReadInt64(entry, "firstgid", path, firstGid, error) ||
            !Reader::ReadString(entry, "source", path, source, error))
            return std::nullopt;
        auto tileSet = TiledResourceManager::GetTileSetPropertiesByTile(source, error);
        if (!tileSet) return std::nullopt;
        for (const auto& [localId, properties] : tileSet->CustomPropertiesByTile) {
            std::int64_t gid = 0;
            // firstgid may be any signed 64-bit integer and signed overflow is undefined, so the
            // sum is checked. Normally firstgid 101 and local id 4 give 105.
            if (__builtin_add_overflow(firstGid, localId, &gid)) {
                error = "\"" + Reader::Member(path, "firstgid") + "\" plus tile id " + std::to_string(localId) +
                        " overflows";
                return std::nullopt;
            }
            // Stores another reference to the same properties, not a copy. Tilesets are visited in
            // document order, which is what lets a later one replace an earlier one on the same
            // id.
            out[gid] = properties;
        }
    }
    return out;
}

// Runs the same conversion as Parse on nodes the caller picked. The pointers must not be null and
// their document must outlive the call; a failure fills `error` but is not logged here.
std::optional<std::vector<TiledMapObject>> TiledMapParser::ParseObjects(const std::vector<const Json*>& objects,
                                                                        int mapHeight,
                                                                        const TileProperties& tileProperties,
                                                                        std::string& error) {
    return ParseObjectsAt(objects, mapHeight, tileProperties, [](std::size_t i) { return Indexed("objects", i); },
                          error);
}

// The same pointer rules apply as for ParseObjects. The number in an error is the place in the
// given vector, so it matches the document only if the caller passed all its layers in order.
std::optional<std::vector<TileLayer>> TiledMapParser::ParseTileLayers(const std::vector<const Json*>& layers,
                                                                      std::string& error) {
    return ParseTileLayersAt(layers, [](std::size_t i) { return Indexed("layers", i); }, error);
}

}  // namespace Brisel::Sdk
