#pragma once

#include "Core/Base/Managers/SaveLoad/ObjectReference.h"
#include "Core/Base/Managers/SaveLoad/SaveableDataPair.h"
#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIFadePanel;

namespace engine {
class GameObject;
struct FieldInfo;
}  // namespace engine

namespace Kestrane::Json {
class JsonManager;
}

namespace Vorlun::Player {
class ItemSwitcher;
}

namespace Vorlun::Systems {

class Inventory;
class ObjectiveManager;
class ObjectReferences;

// The scene's save game: full saves to numbered files, the snapshot a level change carries, the
// restore at scene start, and the registry of objects spawned in play.
class SaveGameHandler : public Singleton<SaveGameHandler> {
public:
    // How the save game knows an object. Stored as an int: only append.
    enum class SaveableType { Constant = 0, Runtime = 1, None = 2 };

    // An object spawned in play: the GUID of its template, the object and its blocks.
    struct RuntimeSaveable {
        std::string PrefabPath;
        engine::Ref<engine::GameObject> Obj;
        std::vector<SaveableDataPair> Data;

        RuntimeSaveable() = default;
        RuntimeSaveable(std::string path, engine::GameObject* obj, std::vector<SaveableDataPair> data)
            : PrefabPath(std::move(path)), Obj(obj), Data(std::move(data)) {}
    };

    static constexpr const char* RUNTIME_SAVEABLE_PREFIX = "RS";

    std::shared_ptr<ObjectReferences> objectReferences;
    // Level changes carry the state; without it the game manager changes no level.
    bool crossSceneSaving = false;
    // Save and restore even when registered components are missing.
    bool forceSaveLoad = false;
    engine::Ref<UIFadePanel> fadeControl;
    // The scene's fixed blocks, with keys fixed when the scene was authored.
    std::vector<SaveableDataPair> constantSaveables;
    std::vector<RuntimeSaveable> runtimeSaveables;
    // File name of the last save written or loaded.
    std::string lastSave;

    // The snapshot a level change carries into the next scene.
    static inline std::optional<nlohmann::ordered_json> _dataBetweenScenes;
    // True while a saved game is being restored into the scene; the inventory then adds no
    // starting items.
    static inline bool GameBeingLoaded = false;
    static inline engine::Event<> OnGameSaved;
    static inline engine::Event<> OnGameLoaded;

    SaveGameHandler();
    ~SaveGameHandler() override;

    // ---- Saveable protocol --------------------------------------------------------------------
    // The field's key in an attribute block: its custom key, else its name.
    static std::string GetAttributeKey(const engine::FieldInfo& field);
    // Writes one stored value into a marked field by the field's type; other types stay unchanged.
    static void SetValue(engine::Component& instance, const engine::FieldInfo& field, const nlohmann::ordered_json& token);
    // A block's value: the component's OnSave result, or its marked fields; none when the
    // component is gone or its OnSave returned nothing.
    static std::optional<nlohmann::ordered_json> WriteBlockValue(const SaveableDataPair& block);
    // The block values of a list, keyed by block key; wrapped with their type when `runtime`.
    static nlohmann::ordered_json InitializeSaveables(const std::vector<SaveableDataPair>& blocks, bool runtime);

    // ---- Writing ------------------------------------------------------------------------------
    // The settings folder joined with "SavedGame".
    std::string SerializationPath() const;
    // Full save to a new file (true) or the snapshot for the next scene (false).
    void SaveSerializedData(bool allData);
    // Collects the scene's state for the next scene; writes no file.
    void SaveNextSceneData(const std::string& scene);

    // ---- Restoring ----------------------------------------------------------------------------
    bool CheckLoadState(int loadState) const;
    // Applies a document: the snapshot, or none for the file just read.
    void LoadSerializedData(const std::optional<nlohmann::ordered_json>& json);

    // ---- Run-time objects ---------------------------------------------------------------------
    // Constant for an object with a fixed block, Runtime for a registered one, else None.
    SaveableType GetSaveableType(const engine::GameObject* obj) const;
    void AddSaveableObject(engine::GameObject* obj, const std::string& templateGuid);
    // Drops the object's records; destroys it when it had some and `destroy` is set, or had none
    // and `forceDestroy` is set.
    void RemoveSaveableObject(engine::GameObject* obj, bool destroy, bool forceDestroy);
    // A registered copy of the reference's template at the position with the Euler rotation
    // (degrees), named `name`, or "RS_" + the template's name when that is empty.
    engine::GameObject* InstantiateSaveableReference(const ObjectReference& reference, engine::Vector3 position,
                                                     engine::Vector3 rotation, const std::string& name);
    // The same for a template listed in `objectReferences`; none when it is not listed.
    engine::GameObject* InstantiateSaveable(const std::string& templatePath, engine::Vector3 position,
                                            engine::Vector3 rotation, const std::string& name);
    // The "runtime_saveablesData" section: none when the list is empty, null when every record was skipped.
    std::optional<nlohmann::ordered_json> WriteRuntimeSaveables() const;
    // Re-creates the spawned objects of a section.
    void LoadRuntimeSaveables(const nlohmann::ordered_json& section);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<SaveGameHandler>& type);

private:
    std::unique_ptr<Kestrane::Json::JsonManager> jsonManager_;
};

}  // namespace Vorlun::Systems
