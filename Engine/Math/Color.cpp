/*
 * Converts colours between float channels, 8-bit channels and HTML text. Parsing turns hex digits
 * or a table name into one packed 32-bit value, which FromRgba unpacks through Color32 into
 * floats. Writing goes the other way, with Quantise bringing each channel into byte range before
 * it is printed.
 */
#include "Engine/Math/Color.h"

#include "Engine/Math/Mathf.h"
#include "Engine/Math/Rounding.h"

#include <array>
#include <cstdio>
#include <optional>

namespace engine {
namespace {
struct NamedColor {
    std::string_view name;
    std::uint32_t rgba;
};

// Packed as 0xRRGGBBAA. HTML "green" is the half-bright 0x008000; the full green of Color::Green()
// is "lime" here.
constexpr std::array<NamedColor, 23> NamedColors{{
    {"red", 0xFF0000FF},       {"cyan", 0x00FFFFFF},   {"blue", 0x0000FFFF},   {"darkblue", 0x0000A0FF},
    {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF}, {"yellow", 0xFFFF00FF}, {"lime", 0x00FF00FF},
    {"fuchsia", 0xFF00FFFF},   {"white", 0xFFFFFFFF},  {"silver", 0xC0C0C0FF}, {"grey", 0x808080FF},
    {"gray", 0x808080FF},      {"black", 0x000000FF},  {"orange", 0xFFA500FF}, {"brown", 0xA52A2AFF},
    {"maroon", 0x800000FF},    {"green", 0x008000FF},  {"olive", 0x808000FF},  {"navy", 0x000080FF},
    {"teal", 0x008080FF},      {"aqua", 0x00FFFFFF},   {"magenta", 0xFF00FFFF},
}};

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
    }
    return true;
}

// Each cast keeps the low 8 bits, so the shift alone selects the channel.
Color FromRgba(std::uint32_t rgba) {
    return Color(Color32(static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                         static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)));
}

// Takes the digits without "#". Any other length or a non-hex character gives nullopt.
std::optional<std::uint32_t> ParseHex(std::string_view digits) {
    // Alpha starts at 255, so the forms without alpha digits come out opaque.
    std::uint32_t bytes[4] = {0, 0, 0, 255};
    bool shortForm = digits.size() == 3 || digits.size() == 4;
    bool longForm = digits.size() == 6 || digits.size() == 8;
    if (!shortForm && !longForm) return std::nullopt;
    std::size_t perChannel = shortForm ? 1 : 2;
    std::size_t channels = digits.size() / perChannel;
    for (std::size_t c = 0; c < channels; ++c) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < perChannel; ++i) {
            auto d = HexDigit(digits[c * perChannel + i]);
            if (!d) return std::nullopt;
            value = value * 16 + static_cast<std::uint32_t>(*d);
        }
        // "#F80" means "#FF8800".
        bytes[c] = shortForm ? value * 17 : value;
    }
    return (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}

// Clamping comes first so that the rounded value fits a byte: 1.5 gives 255, not a wrapped number.
// 0.5 gives 127.5, and the tie goes to the even 128.
std::uint8_t Quantise(float channel) { return static_cast<std::uint8_t>(RoundToInt(Mathf::Clamp01(channel) * 255.0f)); }
}  // namespace

Color::Color(Color32 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color32::Color32(Color c) : r(Quantise(c.r)), g(Quantise(c.g)), b(Quantise(c.b)), a(Quantise(c.a)) {}

// The limit equals a distance of 1e-5 over all four channels. One 8-bit step, about 0.0039, is far
// above it, so colours from different bytes stay unequal.
bool Color::operator==(Color o) const {
    Color d = *this - o;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}

// With t outside 0 to 1 the result runs past a or b, and channels may leave their range.
Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

ColorParseResult ParseHtmlColor(std::string_view text) {
    // A leading "#" commits to hex; a bad code fails without trying the names.
    if (!text.empty() && text.front() == '#') {
        if (auto rgba = ParseHex(text.substr(1))) return {FromRgba(*rgba), true};
        return {};
    }
    for (const NamedColor& named : NamedColors) {
        if (EqualsIgnoreCase(text, named.name)) return {FromRgba(named.rgba), true};
    }
    return {};
}

std::string ToHtmlString(Color c) {
    Color32 q(c);
    // "#", eight digits and the terminating zero fill exactly 10 characters.
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", q.r, q.g, q.b, q.a);
    return buffer;
}

}  // namespace engine
