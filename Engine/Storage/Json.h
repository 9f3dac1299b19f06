#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Outcome of a parse: on failure why and where the parser stopped (the byte offset as the parser
// counts it, and the line and column of that byte, from 1).
struct JsonStatus {
    bool ok = true;
    std::string message;  // "parse error at line L, column C: " and the reason
    std::size_t position = 0;
    std::size_t line = 0;
    std::size_t column = 0;
    std::string reason;  // the reason alone, kept short

    explicit operator bool() const { return ok; }
};

// Helpers over nlohmann::ordered_json (members keep insertion order). Nothing here throws into
// the caller; json.hpp stays out of this header because it is slow to compile.
class Json {
public:
    enum class Style { Pretty, Compact };

    // Deeper documents are refused: no data we read nests like that, and the library's copy,
    // compare and dump recurse once per level.
    static constexpr int MaxDepth = 512;

    // Parses `text` into `out`; on failure `out` is null and the status says why and where. A number
    // beyond the double range and nesting deeper than MaxDepth are parse errors like any other.
    [[nodiscard]] static JsonStatus Parse(std::string_view text, nlohmann::ordered_json& out);

    // Pretty is two-space indented. NaN and infinities are written as null, with one warning per
    // dump naming the first such member; invalid UTF-8 in strings is replaced, not thrown.
    static std::string Dump(const nlohmann::ordered_json& value, Style style = Style::Pretty);

    // "a.b.2" → the member "b" of "a", then element 2; nullptr when any step is missing.
    static const nlohmann::ordered_json* Find(const nlohmann::ordered_json& root, std::string_view dottedPath);
    // The converted JSON pointer ("/a/b/2"), with '~' and '/' in names escaped.
    static std::string ToPointer(std::string_view dottedPath);
    // Depth-first, in document order: the first / every member called `name` at any depth.
    static const nlohmann::ordered_json* FindMember(const nlohmann::ordered_json& root, std::string_view name);
    static std::vector<const nlohmann::ordered_json*> FindAllMembers(const nlohmann::ordered_json& root,
                                                                     std::string_view name);

    // Typed reads by dotted path; a missing member or one of another type gives `fallback`.
    // Integers must fit the target type; a double is read from any number.
    static std::int64_t GetInt(const nlohmann::ordered_json& root, std::string_view path, std::int64_t fallback = 0);
    static std::uint32_t GetUInt(const nlohmann::ordered_json& root, std::string_view path, std::uint32_t fallback = 0);
    static double GetDouble(const nlohmann::ordered_json& root, std::string_view path, double fallback = 0.0);
    static bool GetBool(const nlohmann::ordered_json& root, std::string_view path, bool fallback = false);
    static std::string GetString(const nlohmann::ordered_json& root, std::string_view path, std::string fallback = {});
};

}  // namespace engine
