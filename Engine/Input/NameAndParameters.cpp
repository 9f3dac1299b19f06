/*
 * Splits interaction text into names and key=value pairs held as strings. ParseList cuts at
 * top-level commas and hands each piece to Parse; numbers are converted only when FloatParameter
 * asks.
 */
#include "Engine/Input/NameAndParameters.h"

#include <charconv>

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// "Hold(duration=0.4)" gives the name "Hold" and the pair duration, "0.4". Without "(" the whole
// trimmed text is the name.
NameAndParameters NameAndParameters::Parse(std::string_view text) {
    NameAndParameters out;
    text = Trim(text);
    const size_t open = text.find('(');
    out.name = std::string(Trim(text.substr(0, open)));
    if (open == std::string_view::npos) return out;
    std::string_view inner = text.substr(open + 1);
    // A missing ")" is tolerated: the rest of the text is then read as parameters.
    if (const size_t close = inner.rfind(')'); close != std::string_view::npos) inner = inner.substr(0, close);
    while (!inner.empty()) {
        const size_t comma = inner.find(',');
        const std::string_view item = Trim(inner.substr(0, comma));
        if (!item.empty()) {
            // Only the first "=" splits, so "a=b=c" gives a the value "b=c". An item without "="
            // keeps an empty value.
            const size_t eq = item.find('=');
            out.parameters.emplace_back(std::string(Trim(item.substr(0, eq))),
                                        eq == std::string_view::npos ? std::string() : std::string(Trim(item.substr(eq + 1))));
        }
        if (comma == std::string_view::npos) break;
        inner = inner.substr(comma + 1);
    }
    return out;
}

std::vector<NameAndParameters> NameAndParameters::ParseList(std::string_view text) {
    std::vector<NameAndParameters> out;
    int depth = 0;
    size_t start = 0;
    // Runs one past the end, where an imagined comma closes the last entry. Commas inside
    // parentheses do not split: "A(x=1,y=2),B" gives two entries.
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ',';
        if (c == '(') ++depth;
        if (c == ')' && depth > 0) --depth;
        if (c == ',' && depth == 0) {
            NameAndParameters item = Parse(text.substr(start, i - start));
            if (!item.name.empty()) out.push_back(std::move(item));
            start = i + 1;
        }
    }
    return out;
}

// With duplicate keys the first one wins.
std::optional<std::string> NameAndParameters::Parameter(std::string_view key) const {
    for (const auto& [k, v] : parameters) {
        if (k == key) return v;
    }
    return std::nullopt;
}

std::optional<float> NameAndParameters::FloatParameter(std::string_view key) const {
    const auto text = Parameter(key);
    if (!text || text->empty()) return std::nullopt;
    float value = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // The whole text must be consumed, so "0.4s" gives nullopt rather than 0.4.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace engine
