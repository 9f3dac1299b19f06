/*
 * Keeps typed settings in one in-memory map and moves them to and from a JSON file. Open records
 * the path and lets Load fill the map, the getters and setters touch only the map, and Save writes
 * the whole map back. Load, MoveDamagedFileAside and SaveFailed take no lock themselves and need
 * the caller to hold the mutex, which is not recursive. A file that does not read sets
 * damagedFile_, which makes the next Save rename it before writing a new one.
 */
#include "Engine/Storage/Preferences.h"

#include "Engine/Core/Log.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/Json.h"
#include "Engine/Storage/NumberText.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace engine {
using nlohmann::ordered_json;

namespace {

constexpr const char* Tag = "Preferences";

// File layout: one object per value kind, keys sorted. Finite floats are stored as the double
// of their shortest text, so 0.1f reads "0.1" in the file; non-finite ones as text.
constexpr const char* IntSection = "int";
constexpr const char* FloatSection = "float";
constexpr const char* StringSection = "string";

// Bad entries named one by one in the log; the rest are counted.
constexpr int NamedBadEntries = 3;

// Names from a hostile file go into log lines cut to this size.
constexpr std::size_t LoggedNameBytes = 80;

// Collects why entries were dropped: the first few by name, then only a count.
class BadEntries {
public:
    explicit BadEntries(std::string file) : file_(std::move(file)) {}
    // The count rises even when nothing is logged: seven bad entries give three named lines here
    // and one "4 more" line from the destructor.
    void Add(std::string_view kind, std::string_view key, std::string_view why) {
        if (++count_ <= NamedBadEntries)
            LogError(Tag, "dropped " + std::string(kind) + " '" + ShortenForLog(key, LoggedNameBytes) + "' from " + file_ + ": " +
                              std::string(why));
    }
    ~BadEntries() {
        if (count_ > NamedBadEntries)
            LogError(Tag, std::to_string(count_ - NamedBadEntries) + " more bad entries dropped from " + file_);
    }
    // A copy would log the closing count a second time when destroyed.
    BadEntries(const BadEntries&) = delete;
    BadEntries& operator=(const BadEntries&) = delete;

private:
    std::string file_;
    int count_ = 0;
};

// Turns a time such as 13:45:10 into 13-45-10. Resolution is one second, so two calls can return
// the same stamp; MoveDamagedFileAside adds a number when the name is taken.
std::string DateStamp() {
    // "yyyy-MM-dd HH:mm:ss" (UTC) with the characters a file name dislikes replaced.
    std::string stamp = NumberText::FormatSortable(
        std::chrono::floor<NumberText::Ticks>(std::chrono::system_clock::now()));
    for (char& c : stamp) {
        if (c == ' ') c = '_';
        if (c == ':') c = '-';
    }
    return stamp;
}

}  // namespace

// Unsaved values from an earlier file are dropped by the reload. Forgetting the last save error
// lets the first failure with the new file be logged even if its text is the same.
bool Preferences::Open(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    file_ = file;
    lastSaveError_.clear();
    Load();
    return !file_.empty();
}

// Values and the damage flag are reset first, so each early return leaves an empty store. The
// caller holds the mutex.
void Preferences::Load() {
    values_.clear();
    damagedFile_ = false;
    if (file_.empty()) return;
    // The leftovers of saves cut short by a kill; a save of this process in flight is kept.
    if (file_.has_parent_path() && Files::DirectoryExists(file_.parent_path()))
        Files::SweepTemporaries(file_.parent_path(), file_.filename().string());
    // A missing file is not damage: the flag stays false and the next save has nothing to move
    // aside.
    if (!Files::Exists(file_)) return;

    const std::string name = file_.generic_string();
    auto unreadable = [&](const std::string& why) {
        values_.clear();
        damagedFile_ = true;
        LogError(Tag, "preference file " + name + " does not read (" + why +
                          "); starting from defaults, the file is moved aside at the next save");
    };
    IoResult<std::string> text = Files::ReadText(file_, MaxFileBytes);
    if (!text.Ok()) return unreadable(text.status.message);
    // A sorted map rather than ordered_json: its key look-up keeps a large file's parse n log n.
    nlohmann::json root = nlohmann::json::parse(text.value, nullptr, false);
    // Parsing was asked not to throw, so bad syntax shows up as a discarded value.
    if (root.is_discarded()) {
        // Parsed again only to say where and why: the checked parser names the line and column.
        nlohmann::ordered_json ignored;
        const JsonStatus status = Json::Parse(text.value, ignored);
        // If the second parser accepts the text, the first one's refusal still stands, only
        // without a position.
        return unreadable(status ? "not JSON" : "not JSON: " + status.message);
    }
    // Valid JSON such as [] or 5 is treated as a damaged file. A bad entry inside an object does
    // not set the flag, so the next save replaces the file without that entry.
    if (!root.is_object()) return unreadable("not a JSON object");

    BadEntries bad(name);
    for (const auto& [section, members] : root.items()) {
        const bool known = section == IntSection || section == FloatSection || section == StringSection;
        if (!known) {
            bad.Add("section", section, "unknown section");
            continue;
        }
        if (!members.is_object()) {
            bad.Add("section", section, "not an object");
            continue;
        }
        // All sections share one map and are visited in sorted order, float, int, string. A key
        // present in both "float" and "int" therefore ends up as the int.
        for (const auto& [key, v] : members.items()) {
            if (section == IntSection) {
                std::optional<std::int64_t> i;
                // Tested before is_number_integer, which is true for unsigned values too.
                // Converted directly to int64, 18446744073709551615 would become -1 and pass the
                // range check below. A value such as 3000000000 leaves i empty instead and is
                // reported there.
                if (v.is_number_unsigned()) {
                    const auto u = v.get<std::uint64_t>();
                    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                        i = static_cast<std::int64_t>(u);
                } else if (v.is_number_integer()) {
                    i = v.get<std::int64_t>();
                } else {
                    // Fractional notation lands here too, so 1.0 is dropped rather than rounded.
                    bad.Add(IntSection, key, "not an integer");
                    continue;
                }
                if (!i || *i < std::numeric_limits<std::int32_t>::min() || *i > std::numeric_limits<std::int32_t>::max()) {
                    bad.Add(IntSection, key, "out of the 32-bit range");
                    continue;
                }
                values_[key] = static_cast<std::int32_t>(*i);
            } else if (section == FloatSection) {
                if (v.is_number()) {
                    // A stored float is finite here (non-finite ones are written as text).
                    const double d = v.get<double>();
                    // Checked before the cast, since converting a double beyond the float range is
                    // undefined. 1e39 is dropped here, the largest float being about 3.4e38.
                    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
                        bad.Add(FloatSection, key, "out of the float range");
                        continue;
                    }
                    values_[key] = static_cast<float>(d);
                } else if (auto f = v.is_string() ? NumberText::ParseFloat(v.get<std::string>()) : std::nullopt) {
                    // Any text ParseFloat accepts is taken, so a quoted "1.5" loads as well.
                    values_[key] = *f;
                } else {
                    bad.Add(FloatSection, key, "not a number");
                }
            } else {
                if (!v.is_string()) {
                    bad.Add(StringSection, key, "not a string");
                    continue;
                }
                values_[key] = v.get<std::string>();
            }
        }
    }
}

// The map's transparent comparison finds the key without building a std::string. There is no
// conversion between kinds: a key last written by SetFloat gives the fallback here.
std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

// Returns a copy, as a reference into the map could be invalidated by another thread once the lock
// is released.
std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

// True for a value of any kind, so a typed getter can still return its fallback for a key reported
// here.
bool Preferences::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

// Replaces the kind along with the value: after SetString and then SetInt on one key, only the int
// remains.
void Preferences::SetInt(std::string_view key, std::int32_t value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::string(value));
}

// An absent key is left as a no-op. Erasing by iterator avoids building a std::string for the key.
void Preferences::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

// Clears memory only; the file keeps its entries until the next Save, which then writes three
// empty sections.
void Preferences::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
}

// The text is built and measured before the disk is touched, and the damaged file is moved only
// once the target folder exists. A failure at any step leaves the values in memory for another
// try.
bool Preferences::Save() {
    std::lock_guard lock(mutex_);
    if (file_.empty()) return SaveFailed("Save() before Open(): no preference file");
    ordered_json root = {{IntSection, ordered_json::object()},
                         {FloatSection, ordered_json::object()},
                         {StringSection, ordered_json::object()}};
    for (const auto& [key, value] : values_) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            root[IntSection][key] = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            // Going through the shortest text writes 0.1f as 0.1; widening the float directly
            // would write 0.10000000149011612. The dereference relies on Format of a finite float
            // giving text that ParseDouble accepts.
            if (std::isfinite(*f)) root[FloatSection][key] = *NumberText::ParseDouble(NumberText::Format(*f));
            else root[FloatSection][key] = NumberText::Format(*f);
        } else {
            root[StringSection][key] = std::get<std::string>(value);
        }
    }
    const std::string text = Json::Dump(root);
    // Written, it would not read back at the next start: keep the previous file instead.
    if (text.size() > MaxFileBytes)
        return SaveFailed("cannot save preferences: " + std::to_string(text.size()) + " bytes is over the " +
                          std::to_string(MaxFileBytes) + "-byte bound; the previous file is kept");
    if (file_.has_parent_path()) {
        if (IoStatus made = Files::CreateDirectories(file_.parent_path()); !made)
            return SaveFailed("cannot save preferences: " + made.message);
    }
    // Must come before the write, which replaces whatever is at that path. If the move fails,
    // nothing is written and the damaged content stays where it is.
    if (damagedFile_ && !MoveDamagedFileAside()) return false;
    if (IoStatus written = Files::WriteTextAtomic(file_, text); !written)
        return SaveFailed("cannot save preferences: " + written.message);
    // After a success, the same failure counts as new and is logged again.
    lastSaveError_.clear();
    return true;
}

bool Preferences::MoveDamagedFileAside() {
    if (!Files::Exists(file_)) {
        damagedFile_ = false;  // gone meanwhile: nothing left to keep
        return true;
    }
    const std::string base = file_.filename().string() + ".damaged-" + DateStamp();
    std::filesystem::path aside = file_.parent_path() / base;
    // Tries the plain name, then the suffixes -2 to -100, and gives up when all are taken. The
    // check matters because a rename can replace an existing file.
    for (int n = 2; Files::Exists(aside); ++n) {
        if (n > 100) return SaveFailed("cannot move the damaged preference file aside: too many kept copies");
        aside = file_.parent_path() / (base + "-" + std::to_string(n));
    }
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec)
        return SaveFailed("cannot move the damaged preference file " + file_.generic_string() + " aside, so it is not "
                          "replaced and nothing is saved: " + ec.message());
    // Cleared only after the rename worked, so a failed move is tried again at the next save.
    damagedFile_ = false;
    LogWarning(Tag, "damaged preference file kept as " + aside.generic_string());
    return true;
}

// Returns false so that callers can log and leave in one statement. Only the latest reason is
// remembered, so failures alternating between two reasons are logged each time.
bool Preferences::SaveFailed(const std::string& reason) {
    if (reason != lastSaveError_) LogError(Tag, reason);
    lastSaveError_ = reason;
    return false;
}

// Keeps the file path and reads the damage flag afresh from what is on disk.
void Preferences::SimulateKill() {
    std::lock_guard lock(mutex_);
    lastSaveError_.clear();
    Load();
}

// Constructed on first call, without a file: until Open is given a path, values live in memory and
// Save fails.
Preferences& Prefs() {
    static Preferences store;
    return store;
}

}  // namespace engine
