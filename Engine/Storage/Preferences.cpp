#include "Engine/Storage/Preferences.h"

#include "Engine/Core/Log.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/Json.h"
#include "Engine/Storage/NumberText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine {
using nlohmann::ordered_json;

namespace {

constexpr const char* Tag = "Preferences";

// File layout: one object per value kind, keys sorted. Finite floats are stored as the double
// of their shortest text, so 0.1f reads "0.1" in the file; non-finite ones as text.
constexpr const char* IntSection = "int";
constexpr const char* FloatSection = "float";
constexpr const char* StringSection = "string";

}  // namespace

bool Preferences::Open(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    file_ = file;
    return Load();
}

bool Preferences::Load() {
    values_.clear();
    if (file_.empty() || !Files::Exists(file_)) return true;
    IoResult<std::string> text = Files::ReadText(file_);
    if (!text.Ok()) {
        LogError(Tag, "cannot read preferences, starting empty: " + text.status.message);
        return false;
    }
    ordered_json root;
    const JsonStatus parsed = Json::Parse(text.value, root);
    auto corrupt = [&](const std::string& why) {
        values_.clear();
        LogError(Tag, "corrupt preference file " + file_.generic_string() + " read as empty: " + why);
        return false;
    };
    if (!parsed) return corrupt(parsed.message);
    if (!root.is_object()) return corrupt("not an object");

    for (const auto& [section, members] : root.items()) {
        if (section != IntSection && section != FloatSection && section != StringSection)
            return corrupt("unknown section '" + section + "'");
        if (!members.is_object()) return corrupt("section '" + section + "' is not an object");
        for (const auto& [key, v] : members.items()) {
            if (section == IntSection) {
                if (!v.is_number_integer()) return corrupt("int '" + key + "' is not an integer");
                const auto i = v.get<std::int64_t>();
                if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max() ||
                    (v.is_number_unsigned() && v.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()))
                    return corrupt("int '" + key + "' is out of range");
                values_[key] = static_cast<std::int32_t>(i);
            } else if (section == FloatSection) {
                if (v.is_number()) {
                    values_[key] = static_cast<float>(v.get<double>());
                } else if (auto f = v.is_string() ? NumberText::ParseFloat(v.get<std::string>()) : std::nullopt) {
                    values_[key] = *f;
                } else {
                    return corrupt("float '" + key + "' is not a number");
                }
            } else {
                if (!v.is_string()) return corrupt("string '" + key + "' is not a string");
                values_[key] = v.get<std::string>();
            }
        }
    }
    return true;
}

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

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

bool Preferences::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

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

void Preferences::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void Preferences::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
}

bool Preferences::Save() {
    std::lock_guard lock(mutex_);
    if (file_.empty()) {
        LogError(Tag, "Save() before Open(): no preference file");
        return false;
    }
    ordered_json root = {{IntSection, ordered_json::object()},
                         {FloatSection, ordered_json::object()},
                         {StringSection, ordered_json::object()}};
    for (const auto& [key, value] : values_) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            root[IntSection][key] = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            if (std::isfinite(*f)) root[FloatSection][key] = *NumberText::ParseDouble(NumberText::Format(*f));
            else root[FloatSection][key] = NumberText::Format(*f);
        } else {
            root[StringSection][key] = std::get<std::string>(value);
        }
    }
    if (file_.has_parent_path()) {
        if (IoStatus made = Files::CreateDirectories(file_.parent_path()); !made) {
            LogError(Tag, "cannot save preferences: " + made.message);
            return false;
        }
    }
    if (IoStatus written = Files::WriteTextAtomic(file_, Json::Dump(root)); !written) {
        LogError(Tag, "cannot save preferences: " + written.message);
        return false;
    }
    return true;
}

void Preferences::SimulateKill() {
    std::lock_guard lock(mutex_);
    Load();
}

Preferences& Prefs() {
    static Preferences store;
    return store;
}

}  // namespace engine
