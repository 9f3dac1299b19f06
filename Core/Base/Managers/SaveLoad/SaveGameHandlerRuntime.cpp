// The save game's registry of objects spawned in play.
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Managers/SaveLoad/ObjectReferences.h"
#include "Core/Helpers/Utilities.h"
#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Storage/Guid.h"

#include <algorithm>

namespace Vorlun::Systems {

namespace {

using json = nlohmann::ordered_json;

// Keeps the list of objects spawned in play and carries it through a save and a restore. Spawning
// instantiates a template, then registers the copy with the blocks collected from its components.
// Saving turns each intact record into a JSON member holding the template's GUID and the block
// values. Restoring looks the GUID up in the object references, spawns a new copy, registers it
// again, and hands each value to the component whose class name begins the block key. All of this
// shares runtimeSaveables, so an object missing from that list is not written.
constexpr const char* LoadTag = "Runtime Saveable Load";

// The component of the class named in a block key; ISaveable ones for type 0, ones with a marked
// field for type 1. A spawned object carries at most one of each saveable class.
engine::Component* FindBlockComponent(const engine::GameObject& obj, const std::string& className, bool attribute) {
    const engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    for (const auto& c : obj.components()) {
        const engine::TypeInfo* info = registry.OfComponent(*c);
        if (!info || info->name != className) continue;
        if (!attribute) {
            if (dynamic_cast<ISaveable*>(c.get())) return c.get();
            continue;
        }
        bool marked = false;
        // The visitor returns nothing, so the flag is gathered with "or"; a plain field visited
        // after a marked one must not clear it.
        registry.ForEachField(*c, [&](const engine::FieldInfo& f, void*) { marked = marked || f.saveable; });
        if (marked) return c.get();
    }
    return nullptr;
}

// Matches stored keys against the marked fields. A key without a field is ignored, a field without
// a key keeps the value the template gave it, and fields sharing a key all receive the value.
void ApplyAttributeBlock(engine::Component& component, const json& data) {
    std::vector<const engine::FieldInfo*> marked;
    engine::TypeRegistry::Get().ForEachField(component, [&](const engine::FieldInfo& f, void*) {
        if (f.saveable) marked.push_back(&f);
    });
    for (const auto& [key, value] : data.items())
        for (const engine::FieldInfo* field : marked)
            if (SaveGameHandler::GetAttributeKey(*field) == key) SaveGameHandler::SetValue(component, *field, value);
}

}  // namespace

SaveGameHandler::SaveableType SaveGameHandler::GetSaveableType(const engine::GameObject* obj) const {
    // A record whose object is gone yields a null pointer, so without this check a null argument
    // could match it and be reported as Runtime.
    if (!obj) return SaveableType::None;
    // Fixed blocks are searched first, so an object found in both lists counts as Constant.
    for (const SaveableDataPair& block : constantSaveables) {
        const engine::Component* c = block.Instance.Get();
        if (c && &c->gameObject() == obj) return SaveableType::Constant;
    }
    for (const RuntimeSaveable& record : runtimeSaveables)
        if (record.Obj.Get() == obj) return SaveableType::Runtime;
    return SaveableType::None;
}

// Call this once per object: each call appends a record without looking for an earlier one, and
// two records would be restored as two objects.
void SaveGameHandler::AddSaveableObject(engine::GameObject* obj, const std::string& templateGuid) {
    if (!obj) return;
    // Without blocks the object is not kept; the collection has logged why.
    std::optional<std::vector<SaveableDataPair>> blocks = Kestrane::Utility::Utilities::GetSaveables(*obj);
    if (!blocks || blocks->empty()) return;
    runtimeSaveables.emplace_back(templateGuid, obj, std::move(*blocks));
}

void SaveGameHandler::RemoveSaveableObject(engine::GameObject* obj, bool destroy, bool forceDestroy) {
    // Null would match every record whose object is already gone and erase them all.
    if (!obj) return;
    const auto removed = std::erase_if(runtimeSaveables, [&](const RuntimeSaveable& r) { return r.Obj.Get() == obj; });
    // Exactly one flag counts, chosen by whether a record was erased. A registered object with
    // destroy false and forceDestroy true loses its record but stays in the scene.
    if (removed > 0 ? destroy : forceDestroy) engine::Destroy(obj);
}

engine::GameObject* SaveGameHandler::InstantiateSaveableReference(const ObjectReference& reference,
                                                                  engine::Vector3 position, engine::Vector3 rotation,
                                                                  const std::string& name) {
    if (reference.Object.empty()) return nullptr;
    engine::GameObject* copy = engine::SceneLoader::InstantiateTemplate(reference.Object);
    if (!copy) return nullptr;
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(engine::Quaternion::Euler(rotation));
    copy->SetName(name.empty() ? std::string(RUNTIME_SAVEABLE_PREFIX) + "_" + copy->name() : name);
    // The GUID is stored, not the template path, because the restore looks templates up by GUID.
    // The copy is returned even when it has no blocks and so was not registered.
    AddSaveableObject(copy, reference.GUID);
    return copy;
}

engine::GameObject* SaveGameHandler::InstantiateSaveable(const std::string& templatePath, engine::Vector3 position,
                                                         engine::Vector3 rotation, const std::string& name) {
    if (!objectReferences) return nullptr;
    // The first entry with this path wins; its GUID is the one recorded.
    for (const ObjectReference& reference : objectReferences->References)
        if (reference.Object == templatePath) return InstantiateSaveableReference(reference, position, rotation, name);
    return nullptr;
}

std::optional<nlohmann::ordered_json> SaveGameHandler::WriteRuntimeSaveables() const {
    if (runtimeSaveables.empty()) return std::nullopt;
    json section = json::object();
    for (const RuntimeSaveable& record : runtimeSaveables) {
        const engine::GameObject* obj = record.Obj.Get();
        // One missing component is enough to leave out the whole record, so an object is never
        // written with only part of its blocks.
        const bool lost = std::any_of(record.Data.begin(), record.Data.end(),
                                      [](const SaveableDataPair& b) { return b.Instance.Get() == nullptr; });
        if (!obj || lost || record.PrefabPath.empty()) continue;
        // A fresh key each save: the restore reads only the template and the block keys.
        section[obj->name() + "_" + engine::Guid::NewGuid().ToString()] =
            json{{"prefabPath", record.PrefabPath}, {"runtimeData", InitializeSaveables(record.Data, true)}};
    }
    // The null tells "records existed but none could be written" from "no records";
    // LoadRuntimeSaveables ignores it because it is not an object.
    if (section.empty()) return json(nullptr);
    return section;
}

// Restored objects are appended to runtimeSaveables; records already there stay. A member that
// cannot be used is skipped and the rest still load.
void SaveGameHandler::LoadRuntimeSaveables(const nlohmann::ordered_json& section) {
    if (!section.is_object()) return;
    for (const auto& [memberKey, member] : section.items()) {
        if (!member.is_object()) continue;
        const auto path = member.find("prefabPath");
        const auto data = member.find("runtimeData");
        // Tested before anything is spawned, so a member without blocks leaves no stray object in
        // the scene.
        if (data == member.end() || !data->is_object() || data->empty()) continue;

        // A template named by anything but a text is no template of the list.
        const std::string guid = path != member.end() && path->is_string() ? path->get<std::string>() : std::string();
        const std::optional<ObjectReference> reference =
            objectReferences && !guid.empty() ? objectReferences->GetObjectReference(guid) : std::nullopt;
        engine::GameObject* copy =
            reference ? objectReferences->Instantiate(guid, engine::Vector3{}, engine::Quaternion::Identity()) : nullptr;
        if (!copy) {
            engine::LogError(LoadTag, "Cannot instantiate null object.");
            continue;
        }
        // Registering collects new blocks from the copy, which puts it in the next save too. The
        // reference is set here, since a copy exists only when the lookup succeeded.
        AddSaveableObject(copy, reference->GUID);

        for (const auto& [blockKey, block] : data->items()) {
            if (!block.is_object()) continue;
            const auto type = block.find("block_type");
            const auto value = block.find("block_data");
            if (type == block.end() || !type->is_number_integer() || value == block.end()) continue;
            // A plain value or an empty object holds nothing to hand back.
            if (!(value->is_object() || value->is_array()) || value->empty()) continue;
            // The class name is the part before the first underscore: "Lamp_7" gives "Lamp". A key
            // without one is taken whole.
            const std::string className = blockKey.substr(0, blockKey.find('_'));
            // Read wide so that a large number is not narrowed into a valid type: 4294967296
            // matches neither branch, while cut to 32 bits it would become 0.
            const auto blockType = type->get<long long>();
            if (blockType == static_cast<int>(SaveableDataPair::DataBlockType::ISaveable)) {
                // The lookup returns only components that passed the same ISaveable cast, so the
                // cast result can be used unchecked. An unmatched block is dropped without a log
                // entry, unlike an attribute block.
                if (engine::Component* c = FindBlockComponent(*copy, className, false))
                    dynamic_cast<ISaveable*>(c)->OnLoad(*value);
            } else if (blockType == static_cast<int>(SaveableDataPair::DataBlockType::Attribute)) {
                engine::Component* c = FindBlockComponent(*copy, className, true);
                if (!c) {
                    engine::LogError(LoadTag, className + " was not found!");
                    continue;
                }
                // Fields are matched by key, so an array is ignored here although the check above
                // lets it through for OnLoad.
                if (value->is_object()) ApplyAttributeBlock(*c, *value);
            }
        }
        // A re-created item is gone for good once picked up again.
        if (auto* item = copy->GetComponent<InteractiveItem>()) item->disableType = InteractiveItem::DisableType::Destroy;
    }
}

}  // namespace Vorlun::Systems
