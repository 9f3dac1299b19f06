#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <variant>

namespace Vorlun::Systems {

// Held items that keep state in the save game.
class ISaveableArmsItem {
public:
    using Value = std::variant<double, bool, std::string>;
    virtual ~ISaveableArmsItem() = default;
    virtual std::map<std::string, Value> OnSave() = 0;
    // The dictionary given by OnSave, back as parsed JSON.
    virtual void OnLoad(const nlohmann::ordered_json& token) = 0;
};

}  // namespace Vorlun::Systems
