/*
 * Reports an unusable encryption key when the settings asset loads, turns its folder kind into a
 * path and registers its fields for reflection.
 */
#include "Core/Base/Managers/Json/SerializationSettings.h"

#include "Core/Base/Managers/Json/SerializationTool.h"

#include "Engine/Core/Log.h"

namespace Kestrane::Helpers {

void SerializationSettings::OnLoaded() {
    // Counts bytes, not characters: sixteen letters of which one takes two bytes in UTF-8 make 17
    // and are reported.
    const size_t n = EncryptionKey.size();
    if (EncryptData && n != 16 && n != 24 && n != 32)
        engine::LogError("SerializationSettings", assetPath() + ": EncryptionKey must be 16, 24 or 32 bytes, found " +
                                                      std::to_string(n));
}

// None when the stored number matches no kind.
std::optional<std::string> SerializationSettings::GetSerializationPath() const {
    return SerializationTool::GetSerializationPath(SerializePath);
}

void SerializationSettings::Reflect(engine::TypeBuilder<SerializationSettings>& type) {
    type.Field("EncryptData", &SerializationSettings::EncryptData);
    type.Field("SerializePath", &SerializationSettings::SerializePath);
    type.Field("EncryptionKey", &SerializationSettings::EncryptionKey);
}

}  // namespace Kestrane::Helpers
