#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Brisel::Sdk {

// Strict reads of the members of Tiled JSON documents. A missing (or null) member leaves `out`
// unchanged; a member of the wrong kind or out of range is false with an error naming it by its
// path in the document ("layers[2].data"). Shared by the map parser and the tileset reader.
class TiledJsonReader {
public:
    using Json = nlohmann::ordered_json;

    // The whole text as one JSON object; false with the parse position or "not a JSON object".
    static bool ReadDocument(std::string_view text, Json& doc, std::string& error);

    // `path` and `key` joined as the member's name in errors.
    static std::string Member(std::string_view path, std::string_view key);
    static bool Fail(std::string& error, std::string message);

    static bool Has(const Json& object, std::string_view key);
    static bool ReadInt64(const Json& object, std::string_view key, std::string_view path, std::int64_t& out,
                          std::string& error);
    // Within [min, max].
    static bool ReadInt(const Json& object, std::string_view key, std::string_view path, int min, int max, int& out,
                        std::string& error);
    static bool ReadUInt32(const Json& object, std::string_view key, std::string_view path, std::uint32_t& out,
                           std::string& error);
    // Any number that is finite as a float.
    static bool ReadFloat(const Json& object, std::string_view key, std::string_view path, float& out,
                          std::string& error);
    static bool ReadBool(const Json& object, std::string_view key, std::string_view path, bool& out,
                         std::string& error);
    static bool ReadString(const Json& object, std::string_view key, std::string_view path, std::string& out,
                           std::string& error);
    // `out` is null when the member is missing or null.
    static bool ReadArray(const Json& object, std::string_view key, std::string_view path, const Json*& out,
                          std::string& error);

    // A property entry's "name": required text. `path` names the entry.
    static bool ReadPropertyName(const Json& property, std::string_view path, std::string& out, std::string& error);
    // A property entry's "value" as text: a string bare, a number or boolean as culture-free text
    // ("1.5", "true"), a null as "", an object or array as compact JSON. Required.
    static bool ReadPropertyValue(const Json& property, std::string_view path, std::string& out, std::string& error);
};

}  // namespace Brisel::Sdk
