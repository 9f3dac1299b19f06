#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>
#include <utility>
#include <vector>

namespace Vorlun::Systems {

// One saveable block of a component: its own state through ISaveable, or its marked fields.
struct SaveableDataPair {
    // Stored as ints: only append.
    enum class DataBlockType { ISaveable = 0, Attribute = 1 };

    DataBlockType BlockType = DataBlockType::ISaveable;
    std::string BlockKey;
    engine::Ref<engine::Component> Instance;  // none once the component is destroyed
    // The marked fields' names in declaration order; empty for an ISaveable block.
    std::vector<std::string> FieldData;

    SaveableDataPair() = default;
    SaveableDataPair(DataBlockType type, std::string key, engine::Component* instance, std::vector<std::string> fields)
        : BlockType(type), BlockKey(std::move(key)), Instance(instance), FieldData(std::move(fields)) {}

    static void Reflect(engine::TypeBuilder<SaveableDataPair>& type) {
        type.Field("BlockType", &SaveableDataPair::BlockType);
        type.Field("BlockKey", &SaveableDataPair::BlockKey);
        type.Field("Instance", &SaveableDataPair::Instance);
        type.Field("FieldData", &SaveableDataPair::FieldData);
    }
};

}  // namespace Vorlun::Systems
