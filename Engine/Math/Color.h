#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct Color32;

// Linear RGBA, each channel nominally 0–1 (values outside are kept until quantised).
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // 0–255 channels to 0–1.
    explicit Color(Color32 c);

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    // Approximate, like the vectors: squared channel difference below 1e-10.
    bool operator==(Color o) const;

    // Perceived brightness (Rec. 601 weights), alpha ignored.
    float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

// 8-bit RGBA.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Clamped to 0–1, then rounded (ties to even) to 0–255.
    explicit Color32(Color c);
    constexpr bool operator==(const Color32&) const = default;
};

constexpr Color operator*(float s, Color c) { return c * s; }
constexpr bool ExactlyEqual(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// t clamped to [0, 1].
Color Lerp(Color a, Color b, float t);
Color LerpUnclamped(Color a, Color b, float t);

struct ColorParseResult {
    Color color;  // (0, 0, 0, 0) when parsing failed
    bool ok = false;
};

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hex digits in any case), or one of the HTML
// colour names red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white,
// silver, grey, gray, black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta
// (any case). Anything else fails.
[[nodiscard]] ColorParseResult ParseHtmlColor(std::string_view text);

// "#RRGGBBAA" in upper case. Clamps first: authored colours can exceed 1.
std::string ToHtmlString(Color c);

}  // namespace engine
