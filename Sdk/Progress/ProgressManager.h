#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Brisel::Sdk {

// The game's small persistent values over the engine's preference store. Writers never save: the
// store is saved by ProgressManagerController, by Save() and at an orderly quit.
class ProgressManager {
public:
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);
    // None when the key is absent and no default is given.
    static std::optional<std::string> GetString(std::string_view key, std::optional<std::string> defaultValue = std::nullopt);
    static void SetString(std::string_view key, std::string_view value);
    // Doubles are kept as culture-free text; a text that does not parse reads the default.
    static double GetDouble(std::string_view key, double defaultValue);
    static void SetDouble(std::string_view key, double value);
    static bool HasKey(std::string_view key);
    [[nodiscard]] static bool Save();

    static bool Initialize() { return true; }
    static bool IsInitialized() { return true; }
};

}  // namespace Brisel::Sdk
