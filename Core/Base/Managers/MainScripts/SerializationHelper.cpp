/*
 * Gives static access to the scene helper's serialization settings and registers them by name.
 */
#include "Core/Base/Managers/MainScripts/SerializationHelper.h"

namespace Kestrane::Helpers {

std::shared_ptr<SerializationSettings> SerializationHelper::Settings() {
    SerializationHelper* helper = Instance();
    // The returned shared pointer keeps the settings alive even if the helper goes.
    return helper ? helper->serializationSettings : nullptr;
}

void SerializationHelper::Reflect(engine::TypeBuilder<SerializationHelper>& type) {
    type.Field("serializationSettings", &SerializationHelper::serializationSettings);
}

}  // namespace Kestrane::Helpers
