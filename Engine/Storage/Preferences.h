#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The persistent key-value preference store: 32-bit ints, floats and texts by key. Writes stay in
// memory until Save(), which replaces the one backing file atomically, so an interrupted save
// leaves the previous file intact. Keys and texts may be any UTF-8.
class Preferences {
public:
    // Far above what the game keeps here (a few dozen small values), far below what would cost
    // memory. A larger file does not read; a save that would write one is refused.
    static constexpr std::size_t MaxFileBytes = 1024 * 1024;

    // Points the store at `file`, sweeps the leftovers of interrupted saves and loads it. Damage
    // never stops the store: a missing file is an empty store; a bad entry is dropped with a
    // logged error and the others kept; a file that does not read at all (not JSON, too large, a
    // folder in its place) is logged, read as empty, and moved aside under a dated name by the
    // first save. Returns false only when `file` is empty, as then nothing can be saved.
    bool Open(const std::filesystem::path& file);
    const std::filesystem::path& FilePath() const { return file_; }

    // A missing key or one holding another type reads the fallback.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value to the file. False (and logged) when no file is open or the write fails;
    // the values stay in memory either way. A failure repeated with the same reason is logged once.
    [[nodiscard]] bool Save();

    // Test host: as if the process died now; drops every unsaved write by reloading the file.
    void SimulateKill();

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    void Load();
    bool MoveDamagedFileAside();
    bool SaveFailed(const std::string& reason);

    mutable std::mutex mutex_;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool damagedFile_ = false;    // the file on disk does not read; keep it before replacing it
    std::string lastSaveError_;   // reason of the last failed save, so repeats stay quiet
};

// The process-wide store the game and the SDK use.
Preferences& Prefs();

}  // namespace engine
