/*
 * Parses JSON with the library's exceptions turned off, turns errors into a line and column, and
 * looks up members by dotted path or by name. Parse first scans the raw text for nesting depth,
 * then runs the library's parser, and parses again through ErrorCapture when that fails. The typed
 * getters all go through Find and give the fallback on a missing or mismatched value. Lookups
 * return pointers into the caller's tree, so they hold just as long as that tree lives unchanged.
 */
#include "Engine/Storage/Json.h"

#include "Engine/Core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
using nlohmann::ordered_json;

namespace {

// Accepts every token and keeps only the first error.
struct ErrorCapture final : nlohmann::json_sax<ordered_json> {
    // Parse relies on ok starting out true: it shows whether parse_error ran. The raw message and
    // the position are stored here; Failure works out line and column.
    JsonStatus status;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        status.ok = false;
        status.message = ex.what();
        status.position = position;
        // Returning false stops the parser, so no later error can overwrite this one.
        return false;
    }
};

// Byte offset (counted as the parser counts, from 1) of the first bracket that opens level
// `maxDepth + 1`, or npos. Brackets inside strings do not count.
std::size_t TooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // An escape covers the next byte, so an escaped quote does not end the string.
            // Otherwise the text after it would count as structure and its brackets would change
            // the depth.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i + 1;
        } else if (c == ']' || c == '}') {
            // Surplus closers can take depth below zero; such text passes this scan and is left
            // for the parser to refuse.
            --depth;
        }
    }
    return std::string_view::npos;
}

// The library's text without its "[json.exception...]" and "parse error at line..." prefixes
// (the place is added back uniformly, also for the errors whose text has none), cut short: an
// overflowing number quotes its whole token.
std::string Reason(std::string_view what) {
    if (what.starts_with("[json.exception.")) {
        if (const std::size_t end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
    }
    if (what.starts_with("parse error")) {
        if (const std::size_t colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
    }
    constexpr std::size_t MaxReason = 160;
    return ShortenForLog(what, MaxReason);
}

JsonStatus Failure(std::string_view text, std::size_t position, std::string reason) {
    JsonStatus status;
    status.ok = false;
    status.position = position;
    status.reason = std::move(reason);
    // The parser counts the byte it stopped at, so the offset of that byte is one less.
    const std::size_t offset = std::min(position > 0 ? position - 1 : 0, text.size());
    const std::string_view before = text.substr(0, offset);
    status.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lastBreak = before.rfind('\n');
    status.column = lastBreak == std::string_view::npos ? offset + 1 : offset - lastBreak;
    status.message = "parse error at line " + std::to_string(status.line) + ", column " + std::to_string(status.column) +
                     ": " + status.reason;
    return status;
}

// The parts are views into `path` and live no longer than it does. An empty path has no parts, so
// Find returns the root itself; "a..b" has an empty middle part. A dot always separates, so a
// member whose name contains one cannot be reached this way.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    if (path.empty()) return parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

// True when `value` holds a non-finite number; `where` gets the JSON pointer to the first one.
bool FindNonFinite(const ordered_json& value, std::string& where) {
    if (value.is_number_float()) return !std::isfinite(value.get<double>());
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            // The pointer grows from the inside out as the recursion returns: for {"a": [1, NaN]}
            // the array sets "/1" and the object then makes it "/a/1". A non-finite root leaves
            // `where` empty.
            if (FindNonFinite(child, where)) {
                where = "/" + key + where;
                return true;
            }
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (FindNonFinite(value[i], where)) {
                where = "/" + std::to_string(i) + where;
                return true;
            }
        }
    }
    return false;
}

// Appends matches in pre-order: a matching member comes before matches nested inside its own
// value. With `firstOnly`, `out` must start empty, because a non-empty `out` is the signal that
// stops the outer levels of the recursion.
void CollectMembers(const ordered_json& value, std::string_view name, std::vector<const ordered_json*>& out,
                    bool firstOnly) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.key() == name) {
                out.push_back(&it.value());
                if (firstOnly) return;
            }
            CollectMembers(it.value(), name, out, firstOnly);
            if (firstOnly && !out.empty()) return;
        }
    } else if (value.is_array()) {
        for (const auto& child : value) {
            CollectMembers(child, name, out, firstOnly);
            if (firstOnly && !out.empty()) return;
        }
    }
}

}  // namespace

JsonStatus Json::Parse(std::string_view text, ordered_json& out) {
    out = nullptr;
    // Must run before the parse: it works on text alone, so no overly deep tree is ever built that
    // would have to be copied or destroyed recursively.
    if (const std::size_t deep = TooDeepAt(text, MaxDepth); deep != std::string_view::npos)
        return Failure(text, deep, "nested deeper than " + std::to_string(MaxDepth) + " levels");
    out = ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (!out.is_discarded()) return {};
    // The failed parse left the library's "discarded" marker in `out`; callers are promised null.
    out = nullptr;
    // Second pass only on failure: the SAX form hands over the message and byte position.
    ErrorCapture capture;
    const bool accepted = ordered_json::sax_parse(text.begin(), text.end(), &capture);
    // Covers a second pass that reported no error, so a failed parse can never come back as
    // success.
    if (accepted || capture.status.ok) return Failure(text, 0, "invalid JSON");
    return Failure(text, capture.status.position, Reason(capture.status.message));
}

std::string Json::Dump(const ordered_json& value, Style style) {
    std::string where;
    if (FindNonFinite(value, where)) {
        // The warning comes before the dump because the library writes such numbers as null by
        // itself, without saying so.
        LogWarning("Json", "non-finite number written as null at " + (where.empty() ? std::string("/") : where));
    }
    return value.dump(style == Style::Pretty ? 2 : -1, ' ', false, ordered_json::error_handler_t::replace);
}

std::string Json::ToPointer(std::string_view dottedPath) {
    std::string pointer;
    for (std::string_view part : SplitPath(dottedPath)) {
        pointer += '/';
        // Escaping in a single pass keeps the '~' of a freshly written "~1" from being escaped
        // again: "a/b" becomes "/a~1b".
        for (char c : part) {
            if (c == '~') pointer += "~0";
            else if (c == '/') pointer += "~1";
            else pointer += c;
        }
    }
    return pointer;
}

const ordered_json* Json::Find(const ordered_json& root, std::string_view dottedPath) {
    const ordered_json* node = &root;
    for (std::string_view part : SplitPath(dottedPath)) {
        if (node->is_object()) {
            auto it = node->find(std::string(part));
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            std::size_t index = 0;
            // The whole part must be a number, so "2x" and "-1" find nothing. Overflow shows up in
            // `ec`, and the size test refuses an index past the end.
            auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            if (part.empty() || ec != std::errc() || end != part.data() + part.size() || index >= node->size())
                return nullptr;
            node = &(*node)[index];
        } else {
            return nullptr;
        }
    }
    return node;
}

const ordered_json* Json::FindMember(const ordered_json& root, std::string_view name) {
    std::vector<const ordered_json*> found;
    CollectMembers(root, name, found, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<const ordered_json*> Json::FindAllMembers(const ordered_json& root, std::string_view name) {
    std::vector<const ordered_json*> found;
    CollectMembers(root, name, found, false);
    return found;
}

std::int64_t Json::GetInt(const ordered_json& root, std::string_view path, std::int64_t fallback) {
    const ordered_json* v = Find(root, path);
    if (!v) return fallback;
    // The library counts unsigned numbers as integers too, and its parser stores non-negative ones
    // as unsigned. They take the branch below, where 9223372036854775808 is one too large and
    // gives the fallback.
    if (v->is_number_integer() && !v->is_number_unsigned()) return v->get<std::int64_t>();
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? static_cast<std::int64_t>(u)
                                                                                          : fallback;
    }
    return fallback;
}

std::uint32_t Json::GetUInt(const ordered_json& root, std::string_view path, std::uint32_t fallback) {
    const ordered_json* v = Find(root, path);
    // A number stored as floating point is refused even when it is whole: 3.0 gives the fallback.
    if (!v || !v->is_number_integer()) return fallback;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        return u <= std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(u) : fallback;
    }
    // Signed storage can still hold a fitting value, for instance one set from code; -1 gives the
    // fallback rather than wrapping to 4294967295.
    const auto i = v->get<std::int64_t>();
    return i >= 0 && i <= static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())
               ? static_cast<std::uint32_t>(i)
               : fallback;
}

double Json::GetDouble(const ordered_json& root, std::string_view path, double fallback) {
    const ordered_json* v = Find(root, path);
    return v && v->is_number() ? v->get<double>() : fallback;
}

bool Json::GetBool(const ordered_json& root, std::string_view path, bool fallback) {
    const ordered_json* v = Find(root, path);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string Json::GetString(const ordered_json& root, std::string_view path, std::string fallback) {
    const ordered_json* v = Find(root, path);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

}  // namespace engine
