#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace Vorlun::UI {

// The custom data travelling with a carried stack: a small ordered dictionary of texts, whole
// numbers and booleans. A new one always holds "CanUse" and "CanCombine".
class ItemData {
public:
    nlohmann::ordered_json data = nlohmann::ordered_json::object();

    ItemData() {
        data["CanUse"] = true;
        data["CanCombine"] = true;
    }
    explicit ItemData(const std::vector<std::pair<std::string, nlohmann::ordered_json>>& args) : ItemData() {
        for (const auto& [key, value] : args) data[key] = value;
    }

    bool Has(const std::string& key) const { return data.contains(key); }
    // The value as text; empty when the key is missing or not a text.
    std::string GetText(const std::string& key) const {
        auto it = data.find(key);
        return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
};

}  // namespace Vorlun::UI
