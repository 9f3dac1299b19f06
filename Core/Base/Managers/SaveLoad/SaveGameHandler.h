#pragma once

#include "Core/Base/Managers/SaveLoad/ObjectReference.h"
#include "Core/Base/Managers/SaveLoad/SaveableDataPair.h"
#include "Core/Helpers/Singleton.h"

#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector.h"

#include "Engine/Tasks/Task.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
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

    // Neighbours, found when the handler is created.
    engine::Ref<Player::ItemSwitcher> switcher;
    engine::Ref<Inventory> inventory;
    engine::Ref<ObjectiveManager> objectives;
    engine::Ref<engine::GameObject> player;

    // Raised on the main thread when a full save asked for by SaveSerializedData(true) ended: its
    // request number and whether its file was written. A refused save ends at once, unwritten.
    engine::Event<std::uint64_t, bool> OnSaveFinished;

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
    // The request number of the latest full save asked for; 0 before any.
    std::uint64_t LastSaveRequest() const { return lastRequest_; }
    // True while a save file is being written or waits for its turn.
    bool IsWriting() const { return writing_; }

    // ---- Restoring ----------------------------------------------------------------------------
    bool CheckLoadState(int loadState) const;
    // Applies a document: the snapshot, or none for the file just read.
    void LoadSerializedData(const std::optional<nlohmann::ordered_json>& json);
    // The timed parts of a restore: the inventory once it has slots, the touched objectives once
    // the objective list is filled, and OnGameLoaded one physics step later.
    engine::Routine DeserializeInventory(nlohmann::ordered_json token);
    engine::Routine UpdateTouchedObjectives(nlohmann::ordered_json token);
    engine::Routine GameLoaded();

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
    friend struct SaveGameHandlerTestAccess;

    struct PendingSave {
        std::uint64_t request = 0;
        nlohmann::ordered_json document;
    };

    // The save document: the full one, or the snapshot's members only.
    nlohmann::ordered_json CollectDocument(bool allData) const;
    // The second half of a save: the snapshot kept, or the document queued for its file.
    void SerializeSaveData(bool betweenScenes, nlohmann::ordered_json document);
    // Writes the queued documents one after another, each to the next free numbered name.
    engine::Task<> WriteQueuedSaves();
    // The first free "Save" + N + ".sav", N at least the number of save files present.
    std::string NextSaveName() const;
    // The block keys of registered components that are gone.
    std::vector<std::string> MissingComponents() const;
    // The first shape fault of a document read from a file, or empty when it can be applied.
    static std::string DocumentFault(const nlohmann::ordered_json& document);
    engine::Task<> LoadFromFile(std::string fileName);
    void RestoreFailed(const std::string& fileName, const std::string& reason);

    std::unique_ptr<Kestrane::Json::JsonManager> jsonManager_;
    std::deque<PendingSave> pendingSaves_;
    engine::Task<> writer_;
    engine::Task<> reader_;
    bool writing_ = false;
    std::uint64_t lastRequest_ = 0;
};

}  // namespace Vorlun::Systems
