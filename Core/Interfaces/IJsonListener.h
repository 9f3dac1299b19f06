#pragma once

#include <nlohmann/json.hpp>

namespace Vorlun::Systems {

// For listeners of a JSON document: told the document each time it changes.
class IJsonListener {
public:
    virtual ~IJsonListener() = default;
    virtual void OnJsonChanged(const nlohmann::ordered_json& root) = 0;
};

}  // namespace Vorlun::Systems
