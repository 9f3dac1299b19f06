/*
 * Provides a scene for testing how objects spawned at run time are saved and brought back. The
 * set-up registers two probe components, writes small JSON templates into a scratch folder and
 * gives the save game a table that maps GUIDs to those templates. Tests can then build saved
 * members by hand with the JSON helpers, have them loaded, and look up the resulting root objects
 * by name. One probe passes its state through its own save and load methods, the other through a
 * field marked as saveable.
 */
#pragma once

#include "Core/Base/Managers/SaveLoad/ObjectReferences.h"
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Interfaces/ISaveable.h"

#include "tests/Host/TestHost.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Core/TypeRegistry.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace runtimesaves {

// A spawned object's own state, handed over through its block.
class RuntimeProbe : public engine::Component, public Vorlun::Systems::ISaveable {
public:
    int value = 0;
    bool saveNothing = false;
    int loads = 0;

    // Returning no value differs from returning an empty object: it says that the probe has
    // nothing to save. Otherwise a value of 7 is written as {"value":7}.
    std::optional<nlohmann::ordered_json> OnSave() override {
        if (saveNothing) return std::nullopt;
        return nlohmann::ordered_json{{"value", value}};
    }
    void OnLoad(const nlohmann::ordered_json& token) override {
        ++loads;
        // The type is checked first because converting a JSON string to int would throw. A missing
        // or non-integer entry leaves the value as it was, yet the load is still counted.
        if (token.contains("value") && token["value"].is_number_integer()) value = token["value"].get<int>();
    }

    // The field is registered but not marked saveable, so its value travels through the save and
    // load methods above.
    static void Reflect(engine::TypeBuilder<RuntimeProbe>& type) { type.Field("value", &RuntimeProbe::value); }
};

// State kept through a marked field.
class RuntimeFlag : public engine::Component {
public:
    bool isPlayed = false;

    static void Reflect(engine::TypeBuilder<RuntimeFlag>& type) {
        type.Field("isPlayed", &RuntimeFlag::isPlayed).Saveable();
    }
};

inline constexpr const char* ProbeGuid = "guid-probe";
inline constexpr const char* CrateGuid = "guid-crate";
inline constexpr const char* ItemGuid = "guid-item";
inline constexpr const char* BareGuid = "guid-bare";

// A scene with the save game, an object-references asset and three templates in a scratch assets root:
// "Probe" (the probe and the flag), "Crate" (a SaveObject with a body and a mesh) and "Item" (a world
// item that keeps its place through a SaveObject).
class RuntimeSaveablesTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Templates name these components by string, so the types must be registered before any
        // template is instantiated.
        engine::TypeRegistry::Get().Add<RuntimeProbe>("RuntimeProbe");
        engine::TypeRegistry::Get().Add<RuntimeFlag>("RuntimeFlag");
        WriteTemplates();
        NewScene();
        saves = Spawn("GameManager")->AddComponent<Vorlun::Systems::SaveGameHandler>();
        references = std::make_shared<Vorlun::Systems::ObjectReferences>();
        // The last entry points to a template that is never written, for tests of a reference that
        // cannot be loaded.
        references->References = {{ProbeGuid, "Templates/Probe"},
                                   {CrateGuid, "Templates/Crate"},
                                   {ItemGuid, "Templates/Item"},
                                   {BareGuid, "Templates/Bare"},
                                   {"guid-missing", "Templates/Missing"}};
        saves->objectReferences = references;
    }

    void WriteTemplates() {
        engine::Assets::SetRoot(tempRoot);
        // Templates cached under an earlier root could otherwise be served in place of the files
        // written below.
        engine::SceneLoader::ClearCache();
        std::filesystem::create_directories(tempRoot / "Templates");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(tempRoot / "Templates" / "Probe.json")
            << R"({"id": 1, "name": "Probe", "components": [{"type": "RuntimeProbe"}, {"type": "RuntimeFlag"}]})";
        std::ofstream(tempRoot / "Templates" / "Crate.json")
            << R"({"id": 1, "name": "Crate", "components": [{"type": "SaveObject", "fields": {"saveType": 1}},
                   {"type": "Rigidbody"}, {"type": "MeshRenderer"}, {"type": "BoxCollider"}]})";
        std::ofstream(tempRoot / "Templates" / "Bare.json") << R"({"id": 1, "name": "Bare"})";
        std::ofstream(tempRoot / "Templates" / "Item.json")
            << R"({"id": 1, "name": "Item", "components": [{"type": "InteractiveItem"},
                   {"type": "SaveObject", "fields": {"saveType": 0}}, {"type": "BoxCollider"}]})";
    }

    // One run-time member as a save writes it.
    static nlohmann::ordered_json Member(const std::string& guid, nlohmann::ordered_json runtimeData) {
        // The entry called prefabPath holds the GUID, which the references table turns into the
        // actual path.
        return {{"prefabPath", guid}, {"runtimeData", std::move(runtimeData)}};
    }
    static nlohmann::ordered_json Block(int type, nlohmann::ordered_json data) {
        return {{"block_type", type}, {"block_data", std::move(data)}};
    }

    // Looks at root objects only and skips those already marked for destruction, which may still
    // be listed until they are removed.
    int CountNamed(const std::string& name) const {
        int n = 0;
        for (engine::GameObject* root : engine::Runtime::Get().activeScene()->roots())
            if (root->name() == name && !root->IsPendingDestroy()) ++n;
        return n;
    }
    // Returns the first live root of that name, or null when there is none, so callers should
    // check the result before using it.
    engine::GameObject* Named(const std::string& name) const {
        for (engine::GameObject* root : engine::Runtime::Get().activeScene()->roots())
            if (root->name() == name && !root->IsPendingDestroy()) return root;
        return nullptr;
    }

    Vorlun::Systems::SaveGameHandler* saves = nullptr;
    std::shared_ptr<Vorlun::Systems::ObjectReferences> references;
};

}  // namespace runtimesaves
