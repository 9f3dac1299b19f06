/*
 * Turns a tileset source into the string properties of its tiles. A lookup reduces the source to a
 * resource name, answers from a process-wide map when it can, and otherwise resolves, reads and
 * parses the document and stores the result. Parsing walks the optional "tiles" array and fills a
 * property map per tile id; the first malformed member abandons the whole document. Failures are
 * not stored, so a source that failed is tried again at the next request.
 */
#include "Sdk/TiledMapEditor/TiledResourceManager.h"

#include "Sdk/TiledMapEditor/TiledJsonReader.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/Json.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace Brisel::Sdk {

namespace {

using nlohmann::ordered_json;

// One left-to-right pass, as a plain text replace does: what the removal joins up is kept.
std::string RemoveAll(std::string text, std::string_view part) {
    // `part` must not be empty, or the search would match without moving `from` on. Removing "../"
    // from "....//" matches at 2, keeps "..", resumes at 5 and appends "/", which leaves "../".
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, from)) {
        out.append(text, from, at - from);
        from = at + part.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

bool ReadTile(const ordered_json& tile, const std::string& path, TileSet& tileSet, std::string& error) {
    if (!tile.is_object()) return TiledJsonReader::Fail(error, path + " is not an object");
    std::int64_t id = 0;
    if (!TiledJsonReader::ReadInt64(tile, "id", path, id, error)) return false;
    auto properties = std::make_shared<TileSet::Properties>();
    const ordered_json* list = nullptr;
    if (!TiledJsonReader::ReadArray(tile, "properties", path, list, error)) return false;
    // A tile without properties is valid and still gets an entry, with an empty map.
    if (list) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const ordered_json& property = (*list)[i];
            const std::string at = path + ".properties[" + std::to_string(i) + "]";
            std::string name;
            if (!TiledJsonReader::ReadPropertyName(property, at, name, error)) return false;
            // A type that is absent or not a string becomes the empty name, so the property takes
            // the warning path below instead of failing the document.
            const auto type = property.find("type");
            const std::string typeName = type != property.end() && type->is_string() ? type->get<std::string>()
                                                                                     : std::string();
            // Tested before the value is read, so a number or object under another type cannot
            // fail the parse. The name was read earlier, so a bad name fails for any type.
            if (typeName != "string") {
                engine::LogWarning("TiledMap", "Property <" + engine::ShortenForLog(name, 200) + "> has type <" +
                                                   engine::ShortenForLog(typeName, 200) +
                                                   ">, now only support <string>, property will be ignored");
                continue;
            }
            std::string value;
            if (!TiledJsonReader::ReadPropertyValue(property, at, value, error)) return false;
            (*properties)[name] = std::move(value);
        }
    }
    // Stored once all properties have been read. A later tile with the same id replaces the whole
    // map, and a repeated property name keeps its last value.
    tileSet.CustomPropertiesByTile[id] = std::move(properties);
    return true;
}

}  // namespace

std::map<std::string, std::shared_ptr<const TileSet>, std::less<>>& TiledResourceManager::TileSets() {
    // Allocated once and never deleted, so the map stays usable while other statics are destroyed.
    // The hook empties it in place, which keeps references to it valid.
    static auto* tileSets = [] {
        auto* t = new std::map<std::string, std::shared_ptr<const TileSet>, std::less<>>();
        engine::RegisterResetHook([t] { t->clear(); });
        return t;
    }();
    return *tileSets;
}

std::string TiledResourceManager::ResourcePath(std::string_view source) {
    // "../../sets/town.json" becomes "../../sets/town", then "sets/town", then
    // "TiledMap/sets/town". As ".json" goes first, a "../" formed by its removal is removed too:
    // "..json./x" ends as "x".
    return "TiledMap/" + RemoveAll(RemoveAll(std::string(source), ".json"), "../");
}

std::shared_ptr<const TileSet> TiledResourceManager::GetTileSetPropertiesByTile(std::string_view source,
                                                                                std::string& error) {
    const std::string path = ResourcePath(source);
    // The key is the reduced name, so "../town.json" and "town" share one entry.
    const std::string name = path.substr(std::string_view("TiledMap/").size());
    auto& cache = TileSets();
    if (auto cached = cache.find(name); cached != cache.end()) return cached->second;

    // Resolve refuses a path that normalises to outside the resources root ("..\\..", "....//"
    // after the removals above): such a source reads as missing.
    const auto file = engine::Assets::Resolve(path);
    engine::IoResult<std::string> text;
    if (file) text = engine::Files::ReadText(*file, MaxTileSetBytes);
    // `file` is tested first because `text` holds no read result when the path did not resolve.
    if (!file || text.status.code == engine::IoCode::NotFound) {
        error = "Can't load tileSet <" + path + ">";
        return nullptr;
    }
    if (!text.Ok()) {
        error = "tileset <" + path + ">: " + text.status.message;
        return nullptr;
    }
    std::string parseError;
    auto tileSet = ParseTileSet(text.value, parseError);
    if (!tileSet) {
        error = "tileset <" + path + ">: " + parseError;
        return nullptr;
    }
    // Shared ownership lets a caller keep its tileset after the map is cleared; const keeps
    // callers from changing the cached one.
    auto shared = std::make_shared<const TileSet>(std::move(*tileSet));
    cache.emplace(name, shared);
    return shared;
}

std::optional<TileSet> TiledResourceManager::ParseTileSet(std::string_view text, std::string& error) {
    ordered_json doc;
    if (!TiledJsonReader::ReadDocument(text, doc, error)) return std::nullopt;
    TileSet tileSet;
    const ordered_json* tiles = nullptr;
    if (!TiledJsonReader::ReadArray(doc, "tiles", "", tiles, error)) return std::nullopt;
    // A document without "tiles" gives an empty tileset, which counts as a success.
    if (tiles) {
        for (std::size_t i = 0; i < tiles->size(); ++i)
            if (!ReadTile((*tiles)[i], "tiles[" + std::to_string(i) + "]", tileSet, error)) return std::nullopt;
    }
    return tileSet;
}

}  // namespace Brisel::Sdk
