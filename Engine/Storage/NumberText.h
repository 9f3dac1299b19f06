#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Number, date, Base64 and case text that never depends on the global C or C++ locale, so a
// device set to a comma-decimal language reads and writes the same text as any other.
class NumberText {
public:
    // 100 ns ticks, the resolution of the ISO form's seven fractional digits.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    using TimePoint = std::chrono::sys_time<Ticks>;

    // Shortest text that reads back to the same value ("1.5", "0.1", "1e+20"); non-finite values
    // as "NaN", "Infinity", "-Infinity".
    static std::string Format(double value);
    static std::string Format(float value);
    // Exactly `decimals` digits after the point (0 to 17, clamped).
    static std::string FormatFixed(double value, int decimals);
    static std::string Format(std::int64_t value);

    // The whole text must be the number (surrounding ASCII blanks and a leading '+' allowed).
    // Out-of-range values give nothing rather than a clamped number.
    static std::optional<double> ParseDouble(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<std::int32_t> ParseInt(std::string_view text);
    static std::optional<std::int64_t> ParseInt64(std::string_view text);
    // "true" / "false" in any case.
    static std::optional<bool> ParseBool(std::string_view text);

    // Dates are formatted from the value given; for the local forms pass local time. Nothing here
    // reads a clock.
    static std::string FormatSortable(TimePoint time);  // "yyyy-MM-dd HH:mm:ss"
    static std::string FormatGeneral(TimePoint time);   // "MM/dd/yyyy HH:mm:ss"
    // "yyyy-MM-ddTHH:mm:ss.fffffffZ", or with "+00:00" instead of "Z".
    static std::string FormatIsoUtc(TimePoint time, bool offsetForm = false);
    static std::optional<TimePoint> ParseSortable(std::string_view text);
    static std::optional<TimePoint> ParseGeneral(std::string_view text);
    // Accepts 0 to 7 fractional digits and "Z", "+00:00" or "-00:00"; other offsets are applied.
    static std::optional<TimePoint> ParseIsoUtc(std::string_view text);

    // RFC 4648 with padding; decoding refuses any character outside the alphabet.
    static std::string Base64Encode(std::span<const std::uint8_t> data);
    static std::string Base64Encode(std::string_view text);
    static std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

    // Culture-free case mapping of UTF-8 text: ASCII, Latin-1, Latin Extended-A, Greek and
    // Cyrillic letters; everything else (and invalid bytes) is copied unchanged.
    static std::string ToUpperInvariant(std::string_view text);
    static std::string ToLowerInvariant(std::string_view text);

    // `text` with every ECMAScript regular-expression special character escaped, for building a
    // std::regex that matches the text literally.
    static std::string RegexEscape(std::string_view text);
};

}  // namespace engine
