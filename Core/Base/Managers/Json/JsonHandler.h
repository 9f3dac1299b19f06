#pragma once

#include "Core/Base/Managers/Json/JsonManager.h"
#include "Core/Base/Managers/Json/SerializationPath.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Kestrane::Json {

// One JSON file of a scene, bound in the editor: a JsonManager on a fixed folder and file name.
// Its files are never encrypted. Failures are logged here, since scene bindings cannot look.
class JsonHandler : public engine::Component {
public:
    std::string JsonFilename = "file.json";
    Helpers::SerializationPath FilePath = Helpers::SerializationPath::GameDataPath;
    bool debugMode = false;
    bool enableSaveSpinner = true;

    // Raised with the parsed document each time the manager's text changes.
    engine::Event<const nlohmann::ordered_json&> OnJsonStringChanged;

    void OnCreate() override;

    bool FileExist() const;
    bool DeleteFile();
    std::string GetCurrentPath() const;

    void ClearArray();
    bool Add(const std::string& parent, nlohmann::ordered_json values);
    std::string JsonOut() const;
    std::string SerializedJsonOut() const;
    std::optional<std::string> JStringAt(std::string_view path) const;
    std::optional<nlohmann::ordered_json> Json() const;
    static std::optional<nlohmann::ordered_json> Json(std::string_view text);
    template <typename T>
    std::optional<T> Json() const {
        return manager_ ? manager_->Json<T>() : std::nullopt;
    }
    template <typename T>
    static std::optional<T> Json(std::string_view text) {
        return JsonManager::Json<T>(text);
    }
    bool HasKey(const std::string& key) const;

    bool SerializeJsonData(bool isHidden);
    // The write to the folder of `FilePath` + `JsonFilename`; keep the task while it runs.
    engine::Task<engine::IoStatus> SerializeJsonDataAsync(bool isHidden);
    bool DeserializeData();
    engine::Task<engine::IoStatus> DeserializeDataAsync();

    JsonManager* Manager() const { return manager_.get(); }

    static void Reflect(engine::TypeBuilder<JsonHandler>& type);

private:
    void ShowSaveIcon();
    std::string FilePathOf() const;

    std::unique_ptr<JsonManager> manager_;
};

}  // namespace Kestrane::Json
