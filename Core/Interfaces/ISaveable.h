#pragma once

#include <nlohmann/json.hpp>

#include <optional>

namespace Vorlun::Systems {

// Components whose state the save game stores under their block key.
class ISaveable {
public:
    virtual ~ISaveable() = default;
    // A JSON object of the state, or none when there is nothing to store.
    virtual std::optional<nlohmann::ordered_json> OnSave() = 0;
    virtual void OnLoad(const nlohmann::ordered_json& token) = 0;
};

}  // namespace Vorlun::Systems
