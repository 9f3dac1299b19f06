#pragma once

#include "Core/Base/Managers/Json/SerializationSettings.h"
#include "Core/Helpers/Singleton.h"

#include <memory>

namespace Kestrane::Helpers {

// Scene manager holding the serialization settings; every scene that saves, lists saves, reads
// options or reads bindings has one.
class SerializationHelper : public Singleton<SerializationHelper> {
public:
    // The settings of the scene's helper; none (after the singleton's error) without one.
    static std::shared_ptr<SerializationSettings> Settings();

    static void Reflect(engine::TypeBuilder<SerializationHelper>& type);

    std::shared_ptr<SerializationSettings> serializationSettings;
};

}  // namespace Kestrane::Helpers
