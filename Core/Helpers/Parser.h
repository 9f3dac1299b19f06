#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector.h"
#include "Engine/Storage/NumberText.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Kestrane::Helpers {

// Text to typed value for stored settings, item custom data and typed text look-ups. Numbers are
// read without the device locale, so "1.5" means the same on every phone; an unreadable text
// gives none instead of a thrown conversion error.
class Parser {
public:
    template <typename T>
    static std::optional<T> Convert(std::string_view value) {
        if constexpr (std::is_same_v<T, bool>) {
            return engine::NumberText::ParseBool(value);
        } else if constexpr (std::is_same_v<T, char>) {
            if (value.size() != 1) return std::nullopt;
            return value[0];
        } else if constexpr (std::is_same_v<T, float>) {
            return ParseFloat(value);
        } else if constexpr (std::is_same_v<T, double>) {
            return engine::NumberText::ParseDouble(value);
        } else if constexpr (std::is_integral_v<T>) {
            return ParseInteger<T>(value);
        } else if constexpr (std::is_same_v<T, engine::Color>) {
            return ParseColor(value);
        } else if constexpr (std::is_same_v<T, engine::KeyCode>) {
            return ParseKeyCode(value);
        } else {
            static_assert(std::is_constructible_v<T, std::string_view>, "no conversion from text to this type");
            return T(value);
        }
    }

    static std::optional<engine::Vector2> Convert(std::string_view x, std::string_view y);
    static std::optional<engine::Vector3> Convert(std::string_view x, std::string_view y, std::string_view z);
    // A 4D vector or a quaternion, components in the order given. Any other type logs
    // "Wrong Conversion Type" and gives the type's default value.
    template <typename T>
    static std::optional<T> Convert(std::string_view x, std::string_view y, std::string_view z, std::string_view w) {
        if constexpr (std::is_same_v<T, engine::Vector4> || std::is_same_v<T, engine::Quaternion>) {
            auto a = ParseFloat(x), b = ParseFloat(y), c = ParseFloat(z), d = ParseFloat(w);
            if (!a || !b || !c || !d) return std::nullopt;
            T out{};
            out.x = *a, out.y = *b, out.z = *c, out.w = *d;
            return out;
        } else {
            engine::LogError("Parser", "Wrong Conversion Type");
            return T{};
        }
    }

    // Invariant float text (blanks, a sign, a decimal point and an exponent allowed).
    static std::optional<float> ParseFloat(std::string_view value);
    // "#RGB[A]", "#RRGGBB[AA]" or a colour name; anything else is (0, 0, 0, 0).
    static engine::Color ParseColor(std::string_view value);
    // A member name (exact case) or number of the key-code enumeration.
    static std::optional<engine::KeyCode> ParseKeyCode(std::string_view value);

private:
    template <typename T>
    static std::optional<T> ParseInteger(std::string_view value) {
        if constexpr (std::is_same_v<T, std::uint64_t>) {
            return ParseUInt64(value);
        } else {
            auto v = engine::NumberText::ParseInt64(value);
            if (!v) return std::nullopt;
            using Limits = std::numeric_limits<T>;
            if constexpr (std::is_signed_v<T>) {
                if (*v < static_cast<std::int64_t>(Limits::min()) || *v > static_cast<std::int64_t>(Limits::max()))
                    return std::nullopt;
            } else {
                if (*v < 0 || static_cast<std::uint64_t>(*v) > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
            }
            return static_cast<T>(*v);
        }
    }
    static std::optional<std::uint64_t> ParseUInt64(std::string_view value);
};

}  // namespace Kestrane::Helpers
