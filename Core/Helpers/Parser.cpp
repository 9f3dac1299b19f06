/*
 * Turns text into vectors, numbers, colours and key codes, reporting unreadable input as an empty
 * optional. Most number reading is left to NumberText; only unsigned 64-bit values are read here,
 * because their upper half does not fit the signed reader. A vector is all or nothing: one bad
 * component rejects the whole.
 */
#include "Core/Helpers/Parser.h"

#include <charconv>

namespace Kestrane::Helpers {

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}
}  // namespace

std::optional<engine::Vector2> Parser::Convert(std::string_view x, std::string_view y) {
    auto a = ParseFloat(x), b = ParseFloat(y);
    if (!a || !b) return std::nullopt;
    return engine::Vector2{*a, *b};
}

std::optional<engine::Vector3> Parser::Convert(std::string_view x, std::string_view y, std::string_view z) {
    auto a = ParseFloat(x), b = ParseFloat(y), c = ParseFloat(z);
    if (!a || !b || !c) return std::nullopt;
    return engine::Vector3{*a, *b, *c};
}

std::optional<float> Parser::ParseFloat(std::string_view value) { return engine::NumberText::ParseFloat(value); }

// Failure is not reported: bad text gives the same result as a fully transparent black.
engine::Color Parser::ParseColor(std::string_view value) {
    engine::ColorParseResult parsed = engine::ParseHtmlColor(value);
    return parsed.ok ? parsed.color : engine::Color(0, 0, 0, 0);
}

std::optional<engine::KeyCode> Parser::ParseKeyCode(std::string_view value) {
    // Names are tried first, then the text is read as a number.
    if (auto byName = engine::KeyCodeFromName(value)) return byName;
    auto number = engine::NumberText::ParseInt(value);
    if (!number) return std::nullopt;
    auto code = static_cast<engine::KeyCode>(*number);
    // Only members count: a number between members names no key.
    if (*number != 0 && engine::KeyCodeName(code).empty()) return std::nullopt;
    return code;
}

std::optional<std::uint64_t> Parser::ParseUInt64(std::string_view value) {
    std::string_view s = Trim(value);
    // from_chars takes neither blanks nor a plus sign, so both are removed first. Only one plus is
    // dropped, so "++5" still fails.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::uint64_t out = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end check rejects trailing characters, as in "12a". A minus sign or a value above
    // 18446744073709551615 also gives none instead of wrapping.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return out;
}

}  // namespace Kestrane::Helpers
