#pragma once

#include "Engine/Core/TypeRegistry.h"

#include <string>
#include <utility>

namespace Vorlun::Systems {

// One key and value of custom data as levels and editor records enter it.
struct ItemDataPair {
    std::string Key;
    std::string Value;

    ItemDataPair() = default;
    ItemDataPair(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}

    static void Reflect(engine::TypeBuilder<ItemDataPair>& type) {
        type.Field("Key", &ItemDataPair::Key);
        type.Field("Value", &ItemDataPair::Value);
    }
};

}  // namespace Vorlun::Systems
