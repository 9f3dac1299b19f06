#pragma once

#include "Core/Base/Managers/Json/SerializationPath.h"

#include "Engine/Core/Asset.h"
#include "Engine/Core/TypeRegistry.h"

#include <optional>
#include <string>

namespace Kestrane::Helpers {

// Settings asset: the folder of the save files, Settings.xml and UserInputs.xml, and the
// encryption switch of the save files.
class SerializationSettings : public engine::Asset {
public:
    // The key is checked here, once, rather than failing at the first save.
    void OnLoaded() override;
    std::optional<std::string> GetSerializationPath() const;

    static void Reflect(engine::TypeBuilder<SerializationSettings>& type);

    bool EncryptData = false;
    SerializationPath SerializePath = SerializationPath::GameDataPath;
    // Its UTF-8 bytes are the AES key: 16, 24 or 32 bytes.
    std::string EncryptionKey;
};

}  // namespace Kestrane::Helpers
