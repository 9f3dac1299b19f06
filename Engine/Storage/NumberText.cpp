/*
 * Converts numbers, times, bytes and letter case to and from text without consulting the locale.
 * Number parsing trims blanks and then demands that the whole text be used; date parsing checks
 * fixed character positions, and both return nothing on bad input. Times pass through Split on the
 * way out and Compose on the way in, with fractions counted in ticks, seven decimal digits to the
 * second. Case mapping decodes UTF-8, maps one code point at a time through Upper or Lower and
 * encodes it again. The functions share no mutable state.
 */
#include "Engine/Storage/NumberText.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

using Ticks = NumberText::Ticks;

// Returns a view into the caller's text, empty when it is all blanks. Just these four ASCII
// characters count as blank.
std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars takes no leading '+'; accept one, but not "+-1".
std::string_view NumberBody(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // The empty result makes ParseWhole fail. Without this test "+-1" would lose its plus and
        // be read as -1.
        if (!text.empty() && text.front() == '-') return {};
    }
    return text;
}

// Shared by all the numeric parsers. " +42 " gives 42; "12px" fails because from_chars stops
// before the end, and "3000000000" fails for a 32-bit integer because it is out of range. The
// floating-point forms also take exponents, and the "NaN" and "Infinity" that NonFinite writes.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    text = NumberBody(text);
    if (text.empty()) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <typename T>
std::string NonFinite(T value) {
    // NaN has to be tested first: it compares false with 0 and would otherwise come out as
    // "Infinity".
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// The sign does not count towards `width`, so -5 at width 4 gives "-0005". A number longer than
// `width` is written in full, never cut.
void AppendPadded(std::string& out, std::int64_t value, int width) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value < 0 ? -value : value);
    (void)ec;
    if (value < 0) out.push_back('-');
    for (int pad = width - static_cast<int>(end - buf); pad > 0; --pad) out.push_back('0');
    out.append(buf, end);
}

struct Parts {
    int year, month, day, hour, minute, second;
    std::int64_t fraction;  // ticks within the second
};

Parts Split(NumberText::TimePoint time) {
    using namespace std::chrono;
    // floor rounds towards the past, so the remainder is never negative even before 1970. One tick
    // before the epoch becomes 1969-12-31 23:59:59 with fraction 9999999; truncation would give
    // day 1970-01-01 and a negative clock.
    const auto day = floor<days>(time);
    const year_month_day ymd{day};
    // Each step takes out the largest unit and leaves the rest for the next, so the order from
    // hours down to ticks matters.
    Ticks rest = time - day;
    const auto h = duration_cast<hours>(rest);
    rest -= h;
    const auto m = duration_cast<minutes>(rest);
    rest -= m;
    const auto s = duration_cast<seconds>(rest);
    rest -= s;
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(h.count()),
            static_cast<int>(m.count()), static_cast<int>(s.count()), rest.count()};
}
// Reads exactly `width` digits at `pos`.
bool Digits(std::string_view text, std::size_t pos, std::size_t width, int& out) {
    // This check lets callers probe past the end of short text. On failure `out` is left unset, so
    // callers may read their numbers only after the whole chain of tests has passed.
    if (pos + width > text.size()) return false;
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
}

std::optional<NumberText::TimePoint> Compose(int year, int month, int day, int hour, int minute, int second,
                                             std::int64_t fraction) {
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                             std::chrono::day{static_cast<unsigned>(day)}};
    // ok() knows month lengths and leap years, so 2023-02-29 and month 13 are refused, and it must
    // pass before the conversion to sys_days. Second 60 is refused too. The parsers feed in digits
    // without a sign, so no lower bounds are tested.
    if (!ymd.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return NumberText::TimePoint{sys_days{ymd}} + hours{hour} + minutes{minute} + seconds{second} + Ticks{fraction};
}

bool Literal(std::string_view text, std::size_t pos, char c) { return pos < text.size() && text[pos] == c; }

// "HH:mm:ss" at offset 11, the clock part every date form shares.
bool Clock(std::string_view text, int& hour, int& minute, int& second) {
    return Digits(text, 11, 2, hour) && Literal(text, 13, ':') && Digits(text, 14, 2, minute) && Literal(text, 16, ':') &&
           Digits(text, 17, 2, second);
}

constexpr char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of Base64Alphabet. '=' also gives -1; Base64Decode deals with padding before it asks
// here.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Decodes one UTF-8 sequence at `pos`; false for an invalid or overlong one.
bool DecodeUtf8(std::string_view text, std::size_t pos, char32_t& cp, std::size_t& length) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        cp = b0;
        length = 1;
        return true;
    }
    // The leading one bits of the first byte give the length. A continuation byte in first place
    // matches no pattern and gives 0.
    std::size_t n = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || pos + n > text.size()) return false;
    // The mask keeps the payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. For C3 A9
    // that is 3, and the loop makes it 3 * 64 + 0x29 = 0xE9.
    char32_t value = b0 & (0xFF >> (n + 1));
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80) return false;
        value = (value << 6) | (b & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // below 0x80, and is refused as overlong; surrogates and values above 0x10FFFF are refused
    // below.
    static constexpr char32_t Minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < Minimum[n] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    cp = value;
    length = n;
    return true;
}

// Expects a valid code point; nothing is checked here. MapCase passes decoded ones, or their case
// partners.
void EncodeUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Latin Extended-A alternates upper/lower in pairs; 0x130/0x131 (dotted/dotless i) have no
// culture-free partner and stay as they are.
bool ExtendedAPairUpperIsEven(char32_t cp) {
    return (cp >= 0x100 && cp <= 0x12F) || (cp >= 0x132 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177);
}
// Here the odd code point is the capital, as in 0x139 and 0x13A. 0x138, 0x149 and 0x17F fall in
// neither set and keep their value.
bool ExtendedAPairUpperIsOdd(char32_t cp) { return (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E); }

// One code point in, one out: a letter whose capital is several letters, such as 0xDF, stays
// unchanged. Code points outside the listed Latin, Greek and Cyrillic ranges also come back as
// they are.
char32_t Upper(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    if (cp < 0x80) return cp;
    // 0xF7 is the division sign, sitting in the middle of the letters.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
    // The capital of 0xFF lies outside Latin-1, so the fixed distance of 0x20 does not hold for
    // it.
    if (cp == 0xFF) return 0x178;
    if (ExtendedAPairUpperIsEven(cp) && (cp & 1)) return cp - 1;
    if (ExtendedAPairUpperIsOdd(cp) && !(cp & 1)) return cp - 1;
    // Final sigma 0x3C2 shares the capital 0x3A3 with the ordinary one; subtracting 0x20 would
    // give 0x3A2, which is no letter.
    if (cp >= 0x3B1 && cp <= 0x3C9) return cp == 0x3C2 ? 0x3A3 : cp - 0x20;
    if (cp == 0x3AC) return 0x386;
    // Accented Greek vowels do not keep the alphabet's distance of 0x20: 0x3AD to 0x3AF map to
    // 0x388 to 0x38A, and the others need their own cases.
    if (cp >= 0x3AD && cp <= 0x3AF) return cp - 0x25;
    if (cp == 0x3CC) return 0x38C;
    if (cp == 0x3CD || cp == 0x3CE) return cp - 0x3F;
    if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;
    if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;
    return cp;
}

// Mirror of Upper, so a range changed in one must be changed in the other. One pair does not
// round-trip: final sigma goes up to 0x3A3, which comes down as the ordinary 0x3C3.
char32_t Lower(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    if (cp < 0x80) return cp;
    // 0xD7 is the multiplication sign, the counterpart of 0xF7 in Upper.
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
    if (cp == 0x178) return 0xFF;
    if (ExtendedAPairUpperIsEven(cp) && !(cp & 1)) return cp + 1;
    if (ExtendedAPairUpperIsOdd(cp) && (cp & 1)) return cp + 1;
    if (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) return cp + 0x20;
    if (cp == 0x386) return 0x3AC;
    if (cp >= 0x388 && cp <= 0x38A) return cp + 0x25;
    if (cp == 0x38C) return 0x3CC;
    if (cp == 0x38E || cp == 0x38F) return cp + 0x3F;
    if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
    if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
    return cp;
}

std::string MapCase(std::string_view text, char32_t (*map)(char32_t)) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        std::size_t length = 0;
        if (!DecodeUtf8(text, pos, cp, length)) {
            // An invalid byte is copied as it stands and decoding resumes at the next one, so
            // broken text neither loses bytes nor stops the loop.
            out.push_back(text[pos++]);
            continue;
        }
        EncodeUtf8(out, map(cp));
        pos += length;
    }
    return out;
}

}  // namespace

std::string NumberText::Format(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// Kept apart from the double form because widening changes the shortest text: 0.1f gives "0.1"
// here but "0.10000000149011612" as a double.
std::string NumberText::Format(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string NumberText::FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) return NonFinite(value);
    // The upper clamp keeps the longest result within the buffer: 309 digits, sign, point and 17
    // decimals make 328 characters.
    decimals = decimals < 0 ? 0 : decimals > 17 ? 17 : decimals;
    char buf[400];  // 309 integer digits of DBL_MAX, sign, point and decimals
    // Rounds the stored binary value, so 1.005 with two decimals gives "1.00": the double lies
    // just below 1.005.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string NumberText::Format(std::int64_t value) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    return std::string(buf, end);
}

std::optional<double> NumberText::ParseDouble(std::string_view text) { return ParseWhole<double>(text); }
std::optional<float> NumberText::ParseFloat(std::string_view text) { return ParseWhole<float>(text); }
std::optional<std::int32_t> NumberText::ParseInt(std::string_view text) { return ParseWhole<std::int32_t>(text); }
std::optional<std::int64_t> NumberText::ParseInt64(std::string_view text) { return ParseWhole<std::int64_t>(text); }

std::optional<bool> NumberText::ParseBool(std::string_view text) {
    text = Trim(text);
    // Accepts any letter case, as in " TRUE "; "1" and "yes" give nothing.
    const std::string lower = ToLowerInvariant(text);
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

// " HH:mm:ss", the clock part both date forms end with.
static void AppendClock(std::string& out, int hour, int minute, int second) {
    out += ' ';
    AppendPadded(out, hour, 2);
    out += ':';
    AppendPadded(out, minute, 2);
    out += ':';
    AppendPadded(out, second, 2);
}

// With four-digit years the fields have fixed widths, so comparing the texts orders them by time.
std::string NumberText::FormatSortable(TimePoint time) {
    const Parts p = Split(time);
    std::string out;
    AppendPadded(out, p.year, 4);
    out += '-';
    AppendPadded(out, p.month, 2);
    out += '-';
    AppendPadded(out, p.day, 2);
    AppendClock(out, p.hour, p.minute, p.second);
    return out;
}

std::string NumberText::FormatGeneral(TimePoint time) {
    const Parts p = Split(time);
    std::string out;
    AppendPadded(out, p.month, 2);
    out += '/';
    AppendPadded(out, p.day, 2);
    out += '/';
    AppendPadded(out, p.year, 4);
    AppendClock(out, p.hour, p.minute, p.second);
    return out;
}

std::string NumberText::FormatIsoUtc(TimePoint time, bool offsetForm) {
    std::string out = FormatSortable(time);
    // Offset 10 is the space after a ten-character date, which holds for years of four digits.
    out[10] = 'T';
    out += '.';
    // Leading zeros carry the scale: 1234 ticks must read ".0001234", not ".1234".
    AppendPadded(out, Split(time).fraction, 7);
    out += offsetForm ? "+00:00" : "Z";
    return out;
}

std::optional<NumberText::TimePoint> NumberText::ParseSortable(std::string_view text) {
    text = Trim(text);
    int y, mo, d, h, mi, s;
    // The exact length rules out trailing text, and the ten-character date puts the clock at
    // offset 11, where Clock expects it.
    if (text.size() != 19 || !Digits(text, 0, 4, y) || !Literal(text, 4, '-') || !Digits(text, 5, 2, mo) ||
        !Literal(text, 7, '-') || !Digits(text, 8, 2, d) || !Literal(text, 10, ' ') || !Clock(text, h, mi, s))
        return std::nullopt;
    return Compose(y, mo, d, h, mi, s, 0);
}

std::optional<NumberText::TimePoint> NumberText::ParseGeneral(std::string_view text) {
    text = Trim(text);
    int y, mo, d, h, mi, s;
    // Month comes first: "03/04/2024 00:00:00" is the fourth of March.
    if (text.size() != 19 || !Digits(text, 0, 2, mo) || !Literal(text, 2, '/') || !Digits(text, 3, 2, d) ||
        !Literal(text, 5, '/') || !Digits(text, 6, 4, y) || !Literal(text, 10, ' ') || !Clock(text, h, mi, s))
        return std::nullopt;
    return Compose(y, mo, d, h, mi, s, 0);
}

std::optional<NumberText::TimePoint> NumberText::ParseIsoUtc(std::string_view text) {
    text = Trim(text);
    int y, mo, d, h, mi, s;
    if (text.size() < 19 || !Digits(text, 0, 4, y) || !Literal(text, 4, '-') || !Digits(text, 5, 2, mo) ||
        !Literal(text, 7, '-') || !Digits(text, 8, 2, d) || !Literal(text, 10, 'T') || !Clock(text, h, mi, s))
        return std::nullopt;
    std::size_t pos = 19;
    std::int64_t fraction = 0;
    if (Literal(text, pos, '.')) {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // An eighth digit is finer than a tick, so the text is refused rather than rounded.
            if (++digits > 7) return std::nullopt;
            fraction = fraction * 10 + (text[pos++] - '0');
        }
        if (digits == 0) return std::nullopt;
        // Scales to seven digits: ".5" is read as 5 and becomes 5000000 ticks, half a second.
        for (; digits < 7; ++digits) fraction *= 10;
    }
    std::chrono::minutes offset{0};
    if (Literal(text, pos, 'Z')) {
        ++pos;
    } else if (Literal(text, pos, '+') || Literal(text, pos, '-')) {
        int oh, om;
        if (!Digits(text, pos + 1, 2, oh) || !Literal(text, pos + 3, ':') || !Digits(text, pos + 4, 2, om) || oh > 23 ||
            om > 59)
            return std::nullopt;
        offset = std::chrono::hours{oh} + std::chrono::minutes{om};
        // Reads the sign at `pos`, so it has to come before `pos` moves past the six characters of
        // the offset.
        if (text[pos] == '-') offset = -offset;
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
    auto local = Compose(y, mo, d, h, mi, s, fraction);
    if (!local) return std::nullopt;
    // The offset says how far local time is ahead of UTC, so it is subtracted: 12:00:00+02:00 is
    // 10:00:00 UTC.
    return *local - offset;
}

std::string NumberText::Base64Encode(std::span<const std::uint8_t> data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Three bytes make 24 bits, which split into four groups of six.
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += Base64Alphabet[(v >> 18) & 63];
        out += Base64Alphabet[(v >> 12) & 63];
        out += Base64Alphabet[(v >> 6) & 63];
        out += Base64Alphabet[v & 63];
    }
    const std::size_t rest = data.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits. The single byte 77 gives the groups 19 and 16,
        // hence "TQ=="; two bytes give three letters and one '='.
        const std::uint32_t v = (data[i] << 16) | (rest == 2 ? data[i + 1] << 8 : 0);
        out += Base64Alphabet[(v >> 18) & 63];
        out += Base64Alphabet[(v >> 12) & 63];
        out += rest == 2 ? Base64Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string NumberText::Base64Encode(std::string_view text) {
    return Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> NumberText::Base64Decode(std::string_view text) {
    // Unpadded text and line breaks are refused. Empty text passes and gives an empty vector,
    // which is not the same as a failure.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // '=' counts as padding just in the last two places of the final group; elsewhere it
            // reaches Base64Value and fails.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return std::nullopt;  // data after '='
            v[k] = Base64Value(c);
            if (v[k] < 0) return std::nullopt;
        }
        const std::uint32_t bits = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        // Each '=' stands for one byte less: "TQ==" has two and yields the single byte 77.
        if (padding < 2) out.push_back(static_cast<std::uint8_t>(bits >> 8));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(bits));
    }
    return out;
}

std::string NumberText::ToUpperInvariant(std::string_view text) { return MapCase(text, Upper); }
std::string NumberText::ToLowerInvariant(std::string_view text) { return MapCase(text, Lower); }

std::string NumberText::RegexEscape(std::string_view text) {
    static constexpr std::string_view Special = "\\^$.|?*+()[]{}/";
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        // The special characters are all ASCII, so the bytes of multi-byte UTF-8 characters pass
        // through unchanged; "a.b" becomes "a\.b".
        if (Special.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

}  // namespace engine
