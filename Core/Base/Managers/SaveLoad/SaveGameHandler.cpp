/*
 * Collects the game's state into one JSON document and puts such a document back into the live
 * objects. A save runs from SaveSerializedData through CollectDocument to SerializeSaveData, which
 * either keeps the document in memory as a snapshot for the next scene or queues it for
 * WriteQueuedSaves, which writes numbered files one at a time. OnCreate finds the player,
 * inventory, objectives and item switcher first, then starts a restore according to the stored
 * load state, from a file or from the snapshot. Both ways end in LoadSerializedData, which leaves
 * the parts that must wait for slots or objectives to routines.
 */
#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"

#include "Core/Base/Managers/Json/JsonManager.h"
#include "Core/Base/Managers/SaveLoad/ObjectReferences.h"
#include "Core/Base/Managers/Json/SerializationSettings.h"
#include "Core/Base/Managers/Json/SerializationTool.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/SerializationHelper.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/Player/Controller/MouseLook.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/HealthManager.h"
#include "Core/Base/SceneManagment/SceneLoader.h"
#include "Core/Base/SceneManagment/UIFadePanel.h"
#include "Core/Base/UI/Inventory/ContainerItemData.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/InventoryContainer.h"
#include "Core/Base/UI/Inventory/Item.h"
#include "Core/Base/UI/Inventory/ItemData.h"
#include "Core/Base/UI/Objective/ObjectiveManager.h"
#include "Core/Base/UI/Objective/ObjectiveModel.h"
#include "Core/Helpers/Prefs.h"
#include "Core/Interfaces/ISaveableArmsItem.h"

#include "Core/Helpers/Parser.h"
#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Platform/WallClock.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/Paths.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/Math/Color.h"
#include "Engine/Storage/NumberText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace Vorlun::Systems {

SaveGameHandler::SaveGameHandler() = default;
SaveGameHandler::~SaveGameHandler() = default;

namespace {

constexpr const char* kTag = "SaveGameHandler";

// The pointer a field's accessors expect: the component cast to the class that declares it.
void* FieldSelf(engine::Component& instance, const engine::FieldInfo& field) {
    const engine::TypeInfo* info = engine::TypeRegistry::Get().OfComponent(instance);
    const engine::TypeInfo* declaring = nullptr;
    // The field may belong to a base class whose address inside the object differs from the
    // component's own, so the declaring class does the cast. Null means some link is missing, and
    // SetValue then leaves the field alone.
    if (!info || !info->FindField(field.name, &declaring) || !declaring || !declaring->castComponent) return nullptr;
    return declaring->castComponent(&instance);
}

// These types are stored as an object with x, y, z and w members, and SetValue accepts nothing but
// an object for them.
bool IsVectorType(engine::FieldType type) {
    using engine::FieldType;
    return type == FieldType::Vector2 || type == FieldType::Vector3 || type == FieldType::Vector4 ||
           type == FieldType::Quaternion;
}

// The stored value's text: a text unchanged, a number or boolean as printed.
std::optional<std::string> TokenText(const nlohmann::ordered_json& token) {
    if (token.is_string()) return token.get<std::string>();
    if (token.is_boolean()) return std::string(token.get<bool>() ? "true" : "false");
    // The JSON library counts unsigned values as integers too, so they are kept out here and
    // printed below with their full range.
    if (token.is_number_integer() && !token.is_number_unsigned()) return engine::NumberText::Format(token.get<std::int64_t>());
    if (token.is_number_unsigned()) return std::to_string(token.get<std::uint64_t>());
    if (token.is_number_float()) return engine::NumberText::Format(token.get<double>());
    // Null, arrays and objects have no text.
    return std::nullopt;
}

// The value a field's reader takes for the stored text, or none when the text is not of the
// field's type.
std::optional<nlohmann::ordered_json> ConvertText(engine::FieldType type, const std::string& text,
                                                  const nlohmann::ordered_json& token) {
    using engine::FieldType;
    using Kestrane::Helpers::Parser;
    // Going through text lets a stored value fit a field of another kind: a stored 5 fills a
    // String field as "5", and the text "5" can fill a whole-number field.
    switch (type) {
        case FieldType::String: return nlohmann::ordered_json(text);
        case FieldType::Bool:
            if (auto v = engine::NumberText::ParseBool(text)) return nlohmann::ordered_json(*v);
            return std::nullopt;
        // All four kinds are parsed as 64-bit numbers, so the narrower range of a Short or Byte is
        // not checked at this point.
        case FieldType::Int:
        case FieldType::Int64:
        case FieldType::Short:
        case FieldType::Byte:
            if (auto v = engine::NumberText::ParseInt64(text)) return nlohmann::ordered_json(*v);
            return std::nullopt;
        // Parsed as unsigned, so values above the signed 64-bit limit still have room.
        case FieldType::UInt:
        case FieldType::UInt64:
            if (auto v = Parser::Convert<std::uint64_t>(text)) return nlohmann::ordered_json(*v);
            return std::nullopt;
        case FieldType::Char:
            // Written as its code; a one-character text reads too.
            if (token.is_number_integer()) return token;
            // Cast through unsigned char so that a byte above 127 gives a positive code. A stored
            // 65 stays 65 by the line above, and the text "A" becomes 65 here.
            if (text.size() == 1) return nlohmann::ordered_json(static_cast<int>(static_cast<unsigned char>(text[0])));
            return std::nullopt;
        case FieldType::Float:
        case FieldType::Double:
            if (auto v = engine::NumberText::ParseDouble(text)) return nlohmann::ordered_json(*v);
            return std::nullopt;
        // WriteBlock stores a key by its name, so the name is turned back into the key's number.
        case FieldType::KeyCode:
            if (auto v = Parser::ParseKeyCode(text)) return nlohmann::ordered_json(static_cast<int>(*v));
            return std::nullopt;
        // Gives back the r, g, b, a array, the form WriteBlock gets from a colour field. The
        // parser returns a plain colour, so unlike the other cases this one has no way to report
        // an unfit text.
        case FieldType::Color: {
            const engine::Color c = Parser::ParseColor(text);
            return nlohmann::ordered_json::array({c.r, c.g, c.b, c.a});
        }
        // Enums, lists and records end here, and SetValue stays silent about them.
        default: return std::nullopt;
    }
}

}  // namespace

// Saving and loading both take the key from here, which keeps the two sides in step. Changing a
// field's save key, or its name when it has none, means values in existing saves are no longer
// found.
std::string SaveGameHandler::GetAttributeKey(const engine::FieldInfo& field) {
    return field.saveKey.empty() ? field.name : field.saveKey;
}

// Puts one stored value into a field of a live component. The token is first brought into the form
// the field's reader takes: a vector passes as the stored object, other types go through text. A
// value that cannot be converted leaves the field as it is.
void SaveGameHandler::SetValue(engine::Component& instance, const engine::FieldInfo& field,
                               const nlohmann::ordered_json& token) {
    void* self = FieldSelf(instance, field);
    if (!self || !field.read) return;
    std::optional<nlohmann::ordered_json> value;
    if (IsVectorType(field.type)) {
        // A vector stored as anything but an object leaves value empty and ends in the warning
        // below.
        if (token.is_object()) value = token;
    } else if (std::optional<std::string> text = TokenText(token)) {
        value = ConvertText(field.type, *text, token);
    } else {
        // Lists, records and other kinds are written but not read back.
        return;
    }
    if (!value) {
        // ConvertText has no case for these three kinds, so a failure says nothing about the
        // stored value and is not logged.
        if (field.type != engine::FieldType::Enum && field.type != engine::FieldType::List &&
            field.type != engine::FieldType::Record)
            engine::LogWarning(kTag, "The stored value of " + field.name + " does not fit its type; it keeps its value.");
        return;
    }
    engine::LoadContext ctx;
    ctx.field = field.name;
    // The reader has the last word and can still refuse a value that was converted.
    if (!field.read(self, *value, ctx))
        engine::LogWarning(kTag, "The stored value of " + field.name + " does not fit its type; it keeps its value.");
}

namespace {

// A marked field resolved once per component class: a level lists many blocks of one class.
struct ResolvedFields {
    // The names asked for, kept to notice when another block of the same class brings a different
    // list.
    std::vector<std::string> names;
    // Each field with the class that declares it, whose cast gives the pointer the accessors need.
    std::vector<std::pair<const engine::FieldInfo*, const engine::TypeInfo*>> fields;
};
using FieldCache = std::unordered_map<const engine::TypeInfo*, ResolvedFields>;

// Looks up the named fields of a class and remembers them. There is one entry per class, so blocks
// of one class with different lists replace each other's result: asking for {a, b}, then {a}, then
// {a, b} resolves three times. The returned reference points into the cache, and its contents hold
// until the next call for that class.
const ResolvedFields& Resolve(const engine::TypeInfo& info, const std::vector<std::string>& names, FieldCache& cache) {
    ResolvedFields& entry = cache[&info];
    // A list of which no name could be resolved is tried again on the next call.
    if (entry.names != names || (entry.fields.empty() && !names.empty())) {
        entry.names = names;
        entry.fields.clear();
        for (const std::string& name : names) {
            const engine::TypeInfo* declaring = nullptr;
            const engine::FieldInfo* field = info.FindField(name, &declaring);
            // An unknown name or a field without a writer is dropped here, so the block is saved
            // without that member.
            if (!field || !declaring || !declaring->castComponent || !field->write) continue;
            entry.fields.emplace_back(field, declaring);
        }
    }
    return entry;
}

// Produces the stored value of one block. An ISaveable block lets the component write its own
// value, while a field block gathers the marked fields under their save keys. No value means that
// the component does not implement ISaveable; a field block gives an object even when nothing
// could be written into it.
std::optional<nlohmann::ordered_json> WriteBlock(const SaveableDataPair& block, engine::Component& component,
                                                 FieldCache& cache) {
    if (block.BlockType == SaveableDataPair::DataBlockType::ISaveable) {
        auto* saveable = dynamic_cast<ISaveable*>(&component);
        if (!saveable) return std::nullopt;
        return saveable->OnSave();
    }
    nlohmann::ordered_json value = nlohmann::ordered_json::object();
    if (block.FieldData.empty()) {
        engine::LogError(kTag, "Empty Fields Data: " + block.BlockKey);
        return value;
    }
    const engine::TypeInfo* info = engine::TypeRegistry::Get().OfComponent(component);
    if (!info) return value;
    // An ordered object keeps its members in a vector, which is used directly here; the check for
    // a repeated key is therefore done by hand below.
    auto& members = value.get_ref<nlohmann::ordered_json::object_t&>();
    for (const auto& [field, declaring] : Resolve(*info, block.FieldData, cache).fields) {
        const void* self = declaring->castComponent(&component);
        if (!self) continue;
        nlohmann::ordered_json written = field->write(self);
        // A colour is stored as HTML text and a key by its name, both of which ConvertText parses
        // on loading. Anything else that is no vector is stored just as the field's writer gave
        // it.
        if (field->type == engine::FieldType::Color && written.is_array() && written.size() == 4) {
            written = engine::ToHtmlString(engine::Color(written[0].get<float>(), written[1].get<float>(),
                                                         written[2].get<float>(), written[3].get<float>()));
        } else if (field->type == engine::FieldType::KeyCode && written.is_number_integer()) {
            written = engine::KeyCodeName(static_cast<engine::KeyCode>(written.get<int>()));
        } else if (IsVectorType(field->type) && written.is_array()) {
            static const char* names[] = {"x", "y", "z", "w"};
            nlohmann::ordered_json object = nlohmann::ordered_json::object();
            // Turns a list into named members: [1, 2, 3] becomes x = 1, y = 2, z = 3, and w
            // appears only when there is a fourth number.
            for (std::size_t i = 0; i < written.size() && i < 4; ++i) object[names[i]] = written[i];
            written = std::move(object);
        }
        std::string key = SaveGameHandler::GetAttributeKey(*field);
        // Two marked fields may share a save key: the later one wins in place, as assignment does.
        auto same = std::find_if(members.begin(), members.end(), [&key](const auto& m) { return m.first == key; });
        // The container's own emplace_back appends without looking for an equal key, so the search
        // above must come first.
        if (same != members.end())
            same->second = std::move(written);
        else
            members.Container::emplace_back(std::move(key), std::move(written));
    }
    return value;
}

}  // namespace

// Writes a single block on its own, with a field cache that lasts for this call. A destroyed
// component gives no value.
std::optional<nlohmann::ordered_json> SaveGameHandler::WriteBlockValue(const SaveableDataPair& block) {
    engine::Component* component = block.Instance.Get();
    if (!component) return std::nullopt;
    FieldCache cache;
    return WriteBlock(block, *component, cache);
}

// Writes blocks into one object under their BlockKey, in list order, leaving out those whose
// component is gone or gives no value. The runtime form wraps each value together with its block
// type. The constant form stores the value alone, since on loading the type is taken from the
// matching entry in constantSaveables.
nlohmann::ordered_json SaveGameHandler::InitializeSaveables(const std::vector<SaveableDataPair>& blocks, bool runtime) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // The object's own key lookup is a linear scan, so a level's few hundred blocks would cost a
    // quadratic search: members are appended directly, a repeated key still replaces its value in place.
    auto& members = out.get_ref<nlohmann::ordered_json::object_t&>();
    // Maps each key to its index in members. The views point into the blocks' own keys, so the
    // blocks must not change while this map is in use.
    std::unordered_map<std::string_view, std::size_t> position;
    position.reserve(blocks.size());
    members.reserve(blocks.size());
    FieldCache cache;
    for (const SaveableDataPair& block : blocks) {
        engine::Component* component = block.Instance.Get();
        if (!component) continue;
        std::optional<nlohmann::ordered_json> value = WriteBlock(block, *component, cache);
        if (!value) continue;
        nlohmann::ordered_json member;
        if (runtime) {
            member = nlohmann::ordered_json::object();
            member["block_type"] = static_cast<int>(block.BlockType);
            member["block_data"] = std::move(*value);
        } else {
            member = std::move(*value);
        }
        // The size is read before the append, so it is the index the new member will get. With
        // keys a, b, a the first two get 0 and 1, and the third finds a at 0 and replaces its
        // value, leaving the order a, b.
        auto [at, added] = position.try_emplace(block.BlockKey, members.size());
        if (added)
            members.Container::emplace_back(block.BlockKey, std::move(member));
        else
            (members.begin() + static_cast<std::ptrdiff_t>(at->second))->second = std::move(member);
    }
    return out;
}

// ---- Writing ----------------------------------------------------------------------------------

namespace {

using Json = nlohmann::ordered_json;

Json VectorJson(engine::Vector3 v) { return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

// "switcher_item_" + the object's name in lower case, blanks as "_".
std::string SwitcherItemKey(const std::string& name) {
    // For example "Fire Axe" gives "switcher_item_fire_axe". Items in one switcher need names that
    // differ by more than case or blank against underscore, because equal keys share one entry.
    std::string key = engine::NumberText::ToLowerInvariant(name);
    std::replace(key.begin(), key.end(), ' ', '_');
    return "switcher_item_" + key;
}

// The key under which an item component's state is stored and looked up again. An unregistered
// class falls back to its C++ type name, and typeid on the reference gives the actual class, not
// Component.
std::string ClassName(const engine::Component& component) {
    if (const engine::TypeInfo* info = engine::TypeRegistry::Get().OfComponent(component)) return info->name;
    return engine::detail::ShortTypeName(typeid(component));
}

Json ArmsItemJson(const std::map<std::string, ISaveableArmsItem::Value>& values) {
    Json out = Json::object();
    // Each alternative of the variant becomes the matching JSON kind. The map is sorted, so the
    // members come out in key order.
    for (const auto& [key, value] : values) std::visit([&](const auto& v) { out[key] = v; }, value);
    return out;
}

// A whole number or a number-like text; none for anything else.
std::optional<std::int64_t> WholeNumber(const Json& j) {
    // A stored 3.0 is a floating-point value and gives none, while 3 and the text "3" both give 3.
    if (j.is_number_integer()) return j.get<std::int64_t>();
    if (j.is_string()) return engine::NumberText::ParseInt64(j.get<std::string>());
    return std::nullopt;
}

std::optional<bool> Flag(const Json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_string()) return engine::NumberText::ParseBool(j.get<std::string>());
    return std::nullopt;
}

// Accepts numbers only; unlike WholeNumber and Flag it does not convert a text.
std::optional<float> Number(const Json& j) {
    if (j.is_number()) return j.get<float>();
    return std::nullopt;
}

// Finds a member without creating it. Null stands for a missing key and also for a value that is
// no object, so a caller can go from section to part with one test. The pointer leads into the
// given object and must not outlive it.
const Json* Member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

// The folder of the save files, ending in a slash so that a file name can be appended directly.
// The settings choose it when they exist, otherwise the game data path does, and if no folder
// results, "Data/" under the data folder is used.
std::string SaveGameHandler::SerializationPath() const {
    std::shared_ptr<Kestrane::Helpers::SerializationSettings> settings = Kestrane::Helpers::SerializationHelper::HasReference()
                                                                              ? Kestrane::Helpers::SerializationHelper::Settings()
                                                                              : nullptr;
    std::optional<std::string> folder =
        settings ? settings->GetSerializationPath()
                 : Kestrane::Helpers::SerializationTool::GetSerializationPath(Kestrane::Helpers::SerializationPath::GameDataPath);
    std::string path = folder.value_or(engine::Paths::DataFolder() + "/Data/");
    // "Game/Data" becomes "Game/Data/" and then "Game/Data/SavedGame/". An empty path gets no
    // slash, which would turn it into the root folder.
    if (!path.empty() && path.back() != '/') path += '/';
    return path + "SavedGame/";
}

// Lists the keys of blocks whose component is gone, constant ones first. Unless forceSaveLoad is
// set, a non-empty list stops a full save in SaveSerializedData and any restore in OnCreate.
std::vector<std::string> SaveGameHandler::MissingComponents() const {
    std::vector<std::string> missing;
    for (const SaveableDataPair& block : constantSaveables)
        if (!block.Instance.Get()) missing.push_back(block.BlockKey);
    for (const RuntimeSaveable& record : runtimeSaveables)
        for (const SaveableDataPair& block : record.Data)
            if (!block.Instance.Get()) missing.push_back(block.BlockKey);
    return missing;
}

// Builds the document from the live objects. With allData it is a full save; without, it is a
// snapshot that leaves out the scene's details, position, camera, character state and all
// saveables, but keeps health, items, inventory and objectives. The four main sections are present
// either way, as empty objects when their source is missing.
Json SaveGameHandler::CollectDocument(bool allData) const {
    Json document = Json::object();
    engine::GameObject* root = player.Get();
    auto* controller = root ? root->GetComponent<Player::PlayerController>() : nullptr;
    if (allData) {
        engine::Scene* active = engine::Runtime::Get().activeScene();
        const std::string sceneName = active ? active->name() : std::string();
        const SceneLoader::SceneInfo& info = SceneLoader::CurrentInfo;
        document["scene"] = sceneName;
        // A level without a name of its own is listed under its scene's name, whereas a missing
        // name key is stored as null.
        document["levelName"] = info.LevelName.empty() ? sceneName : info.LevelName;
        document["levelNameKey"] = info.LevelNameKey.empty() ? Json(nullptr) : Json(info.LevelNameKey);
        document["dateTime"] = engine::NumberText::FormatSortable(engine::WallClock::LocalNow());
    }

    Json playerData = Json::object();
    if (allData && root) {
        playerData["playerPosition"] = VectorJson(root->transform().position());
        Player::MouseLook* look = root->GetComponentInChildren<Player::MouseLook>(true);
        const engine::Vector2 angles = look ? look->GetRotation() : engine::Vector2{};
        playerData["cameraRotation"] = Json{{"x", angles.x}, {"y", angles.y}};
        playerData["characterState"] =
            static_cast<int>(controller ? controller->characterState : Player::PlayerController::CharacterState::Stand);
    }
    // Not tied to allData, so health also travels in a snapshot.
    if (auto* health = root ? root->GetComponent<Player::HealthManager>() : nullptr) playerData["playerHealth"] = health->Health;

    Json switcherData = Json::object();
    if (Player::ItemSwitcher* items = switcher.Get()) {
        switcherData["switcherActiveItem"] = items->currentItem;
        switcherData["switcherWeaponItem"] = items->weaponItem;
        for (const engine::Ref<engine::GameObject>& ref : items->ItemList) {
            engine::GameObject* item = ref.Get();
            if (!item) continue;
            Json values = Json::object();
            bool any = false;
            for (const std::unique_ptr<engine::Component>& c : item->components()) {
                auto* arms = dynamic_cast<ISaveableArmsItem*>(c.get());
                if (!arms) continue;
                any = true;
                values[ClassName(*c)] = ArmsItemJson(arms->OnSave());
            }
            // An item with no saveable component gets no entry, and loading passes over items
            // without one.
            if (any) switcherData[SwitcherItemKey(item->name())] = std::move(values);
        }
    }

    Json inventoryData = Json::object();
    if (Inventory* inv = inventory.Get()) {
        inventoryData["inv_slots_count"] = inv->Slots.size();
        Json slots = Json::object();
        for (std::size_t i = 0; i < inv->Slots.size(); ++i) {
            const Inventory::Slot& slot = inv->Slots[i];
            const Inventory::Stack* stack = slot.itemData.get();
            if (!stack) {
                // An empty slot is marked by the text "null", not by a JSON null;
                // DeserializeInventory compares with that text.
                slots["inv_slot_" + std::to_string(i)] = "null";
                continue;
            }
            // A stack without data stores what a default ItemData writes, so a filled slot has its
            // itemData member in either case.
            slots["inv_slot_" + std::to_string(i)] =
                Json{{"slotID", stack->slotID},
                     {"itemID", stack->itemID},
                     {"itemAmount", stack->itemAmount},
                     {"itemData", stack->data ? stack->data->ToJson() : UI::ItemData().ToJson()}};
        }
        inventoryData["slotsData"] = std::move(slots);
        if (!inv->Shortcuts.empty()) {
            Json shortcuts = Json::object();
            // A binding without an item is kept in the document with the item ID -1.
            for (const Inventory::ShortcutModel& shortcut : inv->Shortcuts)
                shortcuts["shortcut_" + std::to_string(shortcut.slot)] =
                    Json{{"itemID", shortcut.item ? shortcut.item->ID : -1}, {"shortcutKey", shortcut.shortcut}};
            inventoryData["shortcutsData"] = std::move(shortcuts);
        }
        if (!inv->FixedContainerData.empty()) inventoryData["fixedContainerData"] = inv->GetFixedContainerData();
    }

    Json objectivesData = Json::object();
    if (ObjectiveManager* list = objectives.Get()) {
        Json active = Json::object();
        for (const auto& model : list->activeObjectives)
            if (model)
                active[std::to_string(model->identifier)] =
                    Json{{"completion", model->completion}, {"isCompleted", model->isCompleted}};
        // Touched objectives get a section of their own because loading treats them differently:
        // active ones are added to the manager, touched ones only update models that are already
        // in its list. One objective can appear in both.
        Json touched = Json::object();
        for (const auto& model : list->objectives)
            if (model && model->isTouched)
                touched[std::to_string(model->identifier)] =
                    Json{{"completion", model->completion}, {"isCompleted", model->isCompleted}};
        objectivesData["activeObjectives"] = std::move(active);
        objectivesData["touchedObjectives"] = std::move(touched);
    }

    document["playerData"] = std::move(playerData);
    document["itemSwitcherData"] = std::move(switcherData);
    document["inventoryData"] = std::move(inventoryData);
    document["objectivesData"] = std::move(objectivesData);
    if (allData) {
        // A section with nothing to hold is left out entirely, and WriteRuntimeSaveables can also
        // decline by returning no value. Loading accepts a document without either section.
        if (!constantSaveables.empty()) document["saveablesData"] = InitializeSaveables(constantSaveables, false);
        if (!runtimeSaveables.empty())
            if (std::optional<Json> section = WriteRuntimeSaveables()) document["runtime_saveablesData"] = std::move(*section);
    }
    return document;
}

// Starts either kind of save: true collects everything for a file, false makes the snapshot for
// the next scene.
void SaveGameHandler::SaveSerializedData(bool allData) {
    // With forceSaveLoad set the save goes ahead, and InitializeSaveables leaves the lost constant
    // blocks out of the document.
    if (!forceSaveLoad && allData) {
        // A full save without them would lose their state for good; a snapshot holds none of them.
        std::vector<std::string> missing = MissingComponents();
        if (!missing.empty()) {
            std::string keys;
            for (const std::string& key : missing) keys += (keys.empty() ? "" : ", ") + key;
            engine::LogError(kTag, "The save was not made: saveable components are missing or destroyed (" + keys + ").");
            // A refused save still uses up a number, and listeners hear of it during this very
            // call. Autosave counts on that: its request_ is 0 while it calls, which makes it
            // accept the notice.
            const std::uint64_t request = ++lastRequest_;
            OnSaveFinished.Invoke(request, false);
            return;
        }
    }
    // The flag is turned round here: a full save goes to a file and is therefore not between
    // scenes.
    SerializeSaveData(!allData, CollectDocument(allData));
}

// Makes the snapshot for a scene change. The target's name has no influence on what is stored.
void SaveGameHandler::SaveNextSceneData(const std::string& /*scene*/) {
    if (jsonManager_) jsonManager_->ClearArray();
    SaveSerializedData(false);
}

// Finishes a snapshot or hands a full save to the writer. A snapshot is complete on return: it
// raises OnGameSaved, but takes no request number and sends no OnSaveFinished. A full save gets
// the next number and is reported under it once its write has ended.
void SaveGameHandler::SerializeSaveData(bool betweenScenes, Json document) {
    if (auto* manager = gameObject().GetComponent<Vorlun_GameManager>()) manager->ShowSaveIcon();
    if (betweenScenes) {
        _dataBetweenScenes = std::move(document);
        OnGameSaved.Invoke();
        return;
    }
    // Collected now, so a save asked for during a write records the moment it was asked for.
    pendingSaves_.push_back({++lastRequest_, std::move(document)});
    // One writer serves the whole queue and also picks up saves added while it waits. A second one
    // would work through the same JSON store at the same time and mix up the documents.
    if (writing_) return;
    // Set before the task is made. If the writer ran to its end within the next call, setting the
    // flag afterwards would leave it on and no later save would be written.
    writing_ = true;
    writer_ = WriteQueuedSaves();
}

// Finds a free name, starting at the number of .sav files in the folder. With Save0, Save1 and
// Save2 present the count is 3 and the result Save3.sav. Once Save0 is deleted the count is 2, but
// Save2.sav exists, so the result is Save3.sav again.
std::string SaveGameHandler::NextSaveName() const {
    const std::string folder = SerializationPath();
    int count = 0;
    if (engine::Files::DirectoryExists(folder)) {
        engine::IoResult<std::vector<std::string>> listed = engine::Files::List(folder, "*.sav");
        // If the folder cannot be listed, the count stays 0 and the search simply begins at
        // Save0.sav.
        if (listed.Ok()) count = static_cast<int>(listed.value.size());
    } else {
        // A folder that cannot be made fails the write, which names the file.
        (void)engine::Files::CreateDirectories(folder);
    }
    // After a deletion the count names a file still present; never write over it.
    for (int n = count;; ++n) {
        std::string name = "Save" + std::to_string(n) + ".sav";
        if (!engine::Files::Exists(folder + name)) return name;
    }
}

// Writes the queued documents in the order they were asked for, each to a file of its own. A
// failed write is logged and reported, then the next document gets its turn.
engine::Task<> SaveGameHandler::WriteQueuedSaves() {
    constexpr int kNameAttempts = 16;
    while (!pendingSaves_.empty()) {
        // Taken off the queue before the first wait, since other saves can be added while the file
        // is being written.
        PendingSave save = std::move(pendingSaves_.front());
        pendingSaves_.pop_front();
        std::string name;
        // This status survives only without a JSON store, when the loop below does not run;
        // otherwise the write replaces it.
        engine::IoStatus status = engine::IoStatus::Failure(engine::IoCode::IoError, "no JSON store");
        // Only a name that turns out to be taken leads to another round, up to 16 in all. Success
        // or a different failure ends the loop at once.
        for (int attempt = 0; attempt < kNameAttempts && jsonManager_; ++attempt) {
            name = NextSaveName();
            jsonManager_->ClearArray();
            // Copied and not moved, because another round would need the document again.
            jsonManager_->JObjectArray = save.document;
            status = co_await jsonManager_->SerializeJsonDataAsync(SerializationPath() + name, false, true);
            // Taken between the look-up and the write: the next free name.
            if (status.code != engine::IoCode::AlreadyExists) break;
        }
        if (status.Ok()) {
            lastSave = name;
            // Remembers the name under which CheckLoadState and OnCreate look for the file when
            // load state 1 is set.
            Prefs::Game_SaveName(name);
            _dataBetweenScenes.reset();
            OnGameSaved.Invoke();
            std::string shown = SerializationPath() + name;
            const std::string root = engine::Paths::DataFolder() + "/";
            // The search starts and ends at position 0, so it only tests for a prefix. A file
            // inside the data folder is reported relative to it, for example as
            // "Data/SavedGame/Save0.sav".
            if (shown.rfind(root, 0) == 0) shown = shown.substr(root.size());
            engine::Observe(engine::ObservationKind::File, shown + " written");
        } else {
            engine::LogError(kTag, "Could not write the save file " + (name.empty() ? std::string("Save?.sav") : name) +
                                       ": " + status.message);
        }
        // Sent for success and failure alike, after lastSave has been updated, so a listener can
        // already read the new name. A save it asks for here joins the queue and is taken by this
        // same loop.
        OnSaveFinished.Invoke(save.request, status.Ok());
    }
    // Cleared only when the queue is empty; from then on the next save starts a new writer.
    writing_ = false;
}

// ---- Restoring --------------------------------------------------------------------------------

bool SaveGameHandler::CheckLoadState(int loadState) const {
    // A stored save name is required for both kinds of restore, including state 2, which reads no
    // file.
    if (loadState <= 0 || !Prefs::Exist(Prefs::LOAD_SAVE_NAME)) return false;
    // State 2 carries a snapshot between scenes and is honoured only when this handler has
    // crossSceneSaving on.
    if (loadState == 2) return crossSceneSaving;
    if (loadState != 1) return false;
    const std::string name = Prefs::Game_SaveName();
    // The name comes from the preferences and is joined to the folder path, so anything but a
    // plain file name is turned down before that.
    if (!engine::Files::IsSafeFileName(name)) return false;
    engine::Scene* active = engine::Runtime::Get().activeScene();
    // The file must exist and the running scene must be the one named in the preferences;
    // otherwise positions and saveables would be applied to the wrong level.
    return engine::Files::FileExists(SerializationPath() + name) && active && active->name() == Prefs::Game_LevelName();
}

// Checks the shape of a document before any of it is applied, so that a malformed one is refused
// whole and not restored halfway. Absent members are accepted, and an empty text means no fault
// was found. Single slots and objectives are not examined here but when they are read.
std::string SaveGameHandler::DocumentFault(const Json& document) {
    if (!document.is_object()) return "the document is not an object";
    for (const char* section : {"playerData", "itemSwitcherData", "inventoryData", "objectivesData", "saveablesData"})
        if (const Json* value = Member(document, section); value && !value->is_object())
            return std::string("\"") + section + "\" is not an object";
    // Null is accepted because LoadSerializedData treats it like an absent section.
    if (const Json* runtime = Member(document, "runtime_saveablesData"); runtime && !runtime->is_null() && !runtime->is_object())
        return "\"runtime_saveablesData\" is not an object";
    if (const Json* playerData = Member(document, "playerData")) {
        for (const char* vector : {"playerPosition", "cameraRotation"})
            if (const Json* v = Member(*playerData, vector); v && !v->is_object())
                return std::string("\"") + vector + "\" is not an object";
        for (const char* number : {"characterState", "playerHealth"})
            if (const Json* v = Member(*playerData, number); v && !v->is_number())
                return std::string("\"") + number + "\" is not a number";
    }
    if (const Json* inventoryData = Member(document, "inventoryData")) {
        if (const Json* count = Member(*inventoryData, "inv_slots_count"); count && !count->is_number_integer())
            return "\"inv_slots_count\" is not a whole number";
        for (const char* section : {"slotsData", "shortcutsData", "fixedContainerData"})
            if (const Json* v = Member(*inventoryData, section); v && !v->is_object())
                return std::string("\"") + section + "\" is not an object";
    }
    if (const Json* objectivesData = Member(document, "objectivesData"))
        for (const char* section : {"activeObjectives", "touchedObjectives"})
            if (const Json* v = Member(*objectivesData, section); v && !v->is_object())
                return std::string("\"") + section + "\" is not an object";
    return {};
}

// Applies a document to the live objects. An argument is a snapshot from the previous scene;
// without one the document comes from the JSON store and counts as a full save. Only a full save
// restores position, camera, character state and saveables. Inventory and touched objectives are
// handed to routines and may still be waiting when this returns.
void SaveGameHandler::LoadSerializedData(const std::optional<Json>& json) {
    const bool full = !json.has_value();
    Json document;
    if (json) {
        document = *json;
    } else if (jsonManager_) {
        document = jsonManager_->Json().value_or(Json());
    }
    // Without an object nothing is applied, and OnGameLoaded is not raised either.
    if (!document.is_object()) return;
    engine::GameObject* root = player.Get();
    // Stands in for a missing playerData section, so the lookups below find nothing and need no
    // null test of their own.
    static const Json empty = Json::object();
    const Json* playerData = Member(document, "playerData");
    if (!playerData) playerData = &empty;

    if (full && root) {
        if (const Json* position = Member(*playerData, "playerPosition")) {
            engine::Vector3 p = root->transform().position();
            // Each axis falls back on its own: a position that holds only y changes y and keeps
            // the player's present x and z.
            if (auto x = Number(position->value("x", Json()))) p.x = *x;
            if (auto y = Number(position->value("y", Json()))) p.y = *y;
            if (auto z = Number(position->value("z", Json()))) p.z = *z;
            root->transform().SetPosition(p);
            // The document has no rotation for the player object itself, so it is reset; the view
            // angles are restored separately through MouseLook.
            root->transform().SetRotation(engine::Quaternion::Identity());
        }
        if (const Json* angles = Member(*playerData, "cameraRotation"))
            if (auto* look = root->GetComponentInChildren<Player::MouseLook>(true)) {
                const engine::Vector2 current = look->GetRotation();
                look->SetRotation({Number(angles->value("x", Json())).value_or(current.x),
                                   Number(angles->value("y", Json())).value_or(current.y)});
            }
        if (const Json* state = Member(*playerData, "characterState"); state && state->is_number_integer())
            if (auto* controller = root->GetComponent<Player::PlayerController>())
                controller->SetPlayerState(static_cast<Player::PlayerController::CharacterState>(state->get<int>()));
    }
    if (const Json* health = Member(*playerData, "playerHealth"); health && health->is_number() && root)
        if (auto* manager = root->GetComponent<Player::HealthManager>()) manager->Health = health->get<float>();

    const Json* switcherData = Member(document, "itemSwitcherData");
    if (Player::ItemSwitcher* items = switcher.Get(); items && switcherData) {
        if (auto index = WholeNumber(switcherData->value("switcherWeaponItem", Json()))) items->weaponItem = static_cast<int>(*index);
        for (const engine::Ref<engine::GameObject>& ref : items->ItemList) {
            engine::GameObject* item = ref.Get();
            if (!item) continue;
            const Json* values = Member(*switcherData, SwitcherItemKey(item->name()).c_str());
            if (!values) continue;
            for (const std::unique_ptr<engine::Component>& c : item->components())
                if (auto* arms = dynamic_cast<ISaveableArmsItem*>(c.get())) {
                    const Json* value = Member(*values, ClassName(*c).c_str());
                    // An item with an entry but without this component in it still gets the call,
                    // with a JSON null, so each OnLoad must cope with null.
                    arms->OnLoad(value ? *value : Json());
                }
        }
    }

    if (const Json* inventoryData = Member(document, "inventoryData")) StartRoutine(DeserializeInventory(*inventoryData));

    if (const Json* objectivesData = Member(document, "objectivesData"); objectivesData && objectivesData->is_object()) {
        if (ObjectiveManager* list = objectives.Get()) {
            if (const Json* active = Member(*objectivesData, "activeObjectives"); active && active->is_object())
                for (auto it = active->begin(); it != active->end(); ++it) {
                    auto id = engine::NumberText::ParseInt(it.key());
                    auto completion = WholeNumber(it->value("completion", Json()));
                    auto completed = Flag(it->value("isCompleted", Json()));
                    // All three parts are needed to build a model. An entry lacking one is skipped
                    // with a warning, and the others still load.
                    if (!id || !completion || !completed) {
                        engine::LogWarning(kTag, "The saved objective \"" + it.key() + "\" cannot be read; it is skipped.");
                        continue;
                    }
                    ObjectiveModel model;
                    model.identifier = *id;
                    model.completion = static_cast<int>(*completion);
                    model.isCompleted = *completed;
                    list->AddObjectiveModel(model);
                }
            if (const Json* touched = Member(*objectivesData, "touchedObjectives"); touched && touched->is_object() && !touched->empty())
                StartRoutine(UpdateTouchedObjectives(*touched));
            list->RefreshLocalization();
        }
    }

    if (full) {
        const Json* saveables = Member(document, "saveablesData");
        // The handler's list leads, not the document: stored keys without a block here are
        // ignored, and a block without a stored value keeps its present state.
        for (const SaveableDataPair& block : constantSaveables) {
            engine::Component* component = block.Instance.Get();
            const Json* value = saveables ? Member(*saveables, block.BlockKey.c_str()) : nullptr;
            if (!component || !value) continue;
            if (block.BlockType == SaveableDataPair::DataBlockType::ISaveable) {
                if (auto* saveable = dynamic_cast<ISaveable*>(component)) saveable->OnLoad(*value);
                continue;
            }
            const engine::TypeInfo* info = engine::TypeRegistry::Get().OfComponent(*component);
            for (const std::string& name : block.FieldData) {
                // FieldData holds the declared field names while the document uses save keys, so
                // the field is looked up first and its key derived from it.
                const engine::FieldInfo* field = info ? info->FindField(name) : nullptr;
                if (!field) continue;
                if (const Json* stored = Member(*value, GetAttributeKey(*field).c_str())) SetValue(*component, *field, *stored);
            }
        }
        if (const Json* runtime = Member(document, "runtime_saveablesData"); runtime && !runtime->is_null())
            LoadRuntimeSaveables(*runtime);
    }
    StartRoutine(GameLoaded());
}

// Restores slots, shortcuts and fixed container entries once the inventory has slots. The token is
// taken by value so that it lives in the routine across the wait; a reference into the caller's
// document would dangle by then.
engine::Routine SaveGameHandler::DeserializeInventory(Json token) {
    engine::Ref<Inventory> held = inventory;
    // A destroyed inventory also ends the wait, and the test below then leaves the routine.
    co_await engine::WaitUntil([held] { return !held.IsValid() || !held->Slots.empty(); });
    Inventory* inv = held.Get();
    if (!inv) co_return;
    // The size is adjusted before any slot is filled, since the loop below runs over the live
    // slots. A saved 12 against 10 present calls ExpandSlots with 2, and a saved 8 calls it with
    // -2.
    if (auto count = WholeNumber(token.value("inv_slots_count", Json()))) {
        const auto current = static_cast<std::int64_t>(inv->Slots.size());
        if (*count != current) inv->ExpandSlots(static_cast<int>(*count - current));
    }
    if (const Json* slots = Member(token, "slotsData"))
        for (std::size_t i = 0; i < inv->Slots.size(); ++i) {
            const Json* slot = Member(*slots, ("inv_slot_" + std::to_string(i)).c_str());
            if (!slot || (slot->is_string() && slot->get<std::string>() == "null")) continue;
            auto slotID = slot->is_object() ? WholeNumber(slot->value("slotID", Json())) : std::nullopt;
            auto itemID = slot->is_object() ? WholeNumber(slot->value("itemID", Json())) : std::nullopt;
            auto amount = slot->is_object() ? WholeNumber(slot->value("itemAmount", Json())) : std::nullopt;
            // An item ID the inventory does not know is treated like an unreadable number: the
            // record is skipped with a warning.
            if (!slotID || !itemID || !amount || !inv->GetItem(static_cast<int>(*itemID))) {
                engine::LogWarning(kTag, "The saved slot inv_slot_" + std::to_string(i) + " names no known item; it is skipped.");
                continue;
            }
            std::shared_ptr<UI::ItemData> data;
            if (const Json* stored = Member(*slot, "itemData")) {
                std::string error;
                data = UI::ItemData::FromJson(*stored, error);
                // An error here is only logged. The item is still added with whatever data came
                // back, which is null when the record has no itemData.
                if (!error.empty()) engine::LogWarning(kTag, "inv_slot_" + std::to_string(i) + ": " + error);
            }
            // The stored slotID decides where the item goes; i only names the record being read.
            inv->AddItemToSlot(static_cast<int>(*slotID), static_cast<int>(*itemID), static_cast<int>(*amount), data, false);
        }
    if (const Json* shortcuts = Member(token, "shortcutsData"))
        for (auto it = shortcuts->begin(); it != shortcuts->end(); ++it) {
            const std::string& key = it.key();
            const std::size_t underscore = key.find('_');
            // The slot number follows the first underscore, so "shortcut_3" gives 3. A key without
            // an underscore or number is skipped below.
            auto slot = underscore == std::string::npos ? std::nullopt : engine::NumberText::ParseInt(key.substr(underscore + 1));
            auto itemID = WholeNumber(it->value("itemID", Json()));
            const Json control = it->value("shortcutKey", Json());
            if (!slot || !itemID || !control.is_string() || !inv->GetItem(static_cast<int>(*itemID))) {
                engine::LogWarning(kTag, "The saved shortcut \"" + key + "\" does not apply; it is skipped.");
                continue;
            }
            inv->ShortcutBind(static_cast<int>(*itemID), *slot, control.get<std::string>());
        }
    if (const Json* fixed = Member(token, "fixedContainerData"); fixed && !fixed->empty()) {
        std::string error;
        std::vector<ContainerItemData> entries = InventoryContainer::ReadContainerBlock(*inv, *fixed, error);
        if (!error.empty()) engine::LogWarning(kTag, "fixedContainerData: " + error);
        // Appended behind the entries that are already there; none are replaced.
        for (ContainerItemData& entry : entries) inv->FixedContainerData.push_back(std::move(entry));
    }
}

// Restores the progress of objectives that are already in the manager's list and marks them as
// touched. The token is turned into a map keyed by identifier, so each model below needs one
// lookup. Entries whose key is no number are dropped.
engine::Routine SaveGameHandler::UpdateTouchedObjectives(Json token) {
    // Each part is optional on its own: one that cannot be read leaves that value of the model
    // alone.
    struct Touched {
        std::optional<std::int64_t> completion;
        std::optional<bool> completed;
    };
    std::map<int, Touched> touched;
    for (auto it = token.begin(); it != token.end(); ++it)
        if (auto id = engine::NumberText::ParseInt(it.key()))
            touched[*id] = {WholeNumber(it->value("completion", Json())), Flag(it->value("isCompleted", Json()))};
    engine::Ref<ObjectiveManager> held = objectives;
    // Waits until the manager has objectives or is gone. The validity test comes first, so a
    // destroyed manager is not dereferenced.
    co_await engine::WaitUntil([held] { return !held.IsValid() || !held->objectives.empty(); });
    ObjectiveManager* list = held.Get();
    if (!list) co_return;
    for (const auto& model : list->objectives) {
        if (!model) continue;
        auto it = touched.find(model->identifier);
        if (it == touched.end()) continue;
        if (it->second.completion) model->completion = static_cast<int>(*it->second.completion);
        if (it->second.completed) model->isCompleted = *it->second.completed;
        // CollectDocument writes only models with this mark into touchedObjectives, so it must be
        // restored for the next save to keep them.
        model->isTouched = true;
    }
}

// Puts the event off until the next fixed update, after the call that applied the document has
// returned. It does not wait for the inventory or objective routines, so a listener cannot assume
// that they have finished.
engine::Routine SaveGameHandler::GameLoaded() {
    co_await engine::WaitForFixedUpdate();
    OnGameLoaded.Invoke();
}

// Turns a failed file restore into a new game. Resetting the load state keeps the next scene from
// trying the same file again, and clearing GameBeingLoaded withdraws what OnCreate announced
// before the file was read.
void SaveGameHandler::RestoreFailed(const std::string& fileName, const std::string& reason) {
    engine::LogError(kTag, "The save file " + fileName + " could not be restored (" + reason +
                               "); the scene starts as a new game.");
    Prefs::Game_LoadState(0);
    GameBeingLoaded = false;
    // The inventory may have started already and left its starting items out; adding skips any
    // it holds, so this is safe either way.
    if (Inventory* inv = inventory.Get()) inv->AddStartingItems();
}

// Reads, parses and checks the file before anything in the scene is touched, with each failure
// going to RestoreFailed. The name is taken by value so that it outlives the wait.
engine::Task<> SaveGameHandler::LoadFromFile(std::string fileName) {
    engine::IoStatus status = co_await jsonManager_->DeserializeDataAsync(SerializationPath(), fileName);
    if (!status.Ok()) {
        RestoreFailed(fileName, status.message.empty() ? "it could not be read" : status.message);
        co_return;
    }
    // Parsed here without the store's own log line, so a broken file gives one error.
    const Json parsed = Json::parse(jsonManager_->jsonString, nullptr, false);
    std::optional<Json> document;
    // With exceptions turned off, broken text gives a discarded value instead of throwing.
    if (!parsed.is_discarded()) document = parsed;
    if (!document) {
        RestoreFailed(fileName, "it is not JSON");
        co_return;
    }
    if (std::string fault = DocumentFault(*document); !fault.empty()) {
        RestoreFailed(fileName, fault);
        co_return;
    }
    lastSave = fileName;
    // No argument means a full restore, for which LoadSerializedData fetches the document from the
    // store that has just read the file.
    LoadSerializedData(std::nullopt);
    engine::Observe(engine::ObservationKind::Info, "game loaded from " + fileName);
}

// Sets up the JSON store, finds the objects that saving and loading work on, and then acts on the
// stored load state: 0 drops any snapshot, 1 reads a file, 2 applies the snapshot. GameBeingLoaded
// is settled before a restore begins.
void SaveGameHandler::OnCreate() {
    std::shared_ptr<Kestrane::Helpers::SerializationSettings> settings =
        Kestrane::Helpers::SerializationHelper::HasReference() ? Kestrane::Helpers::SerializationHelper::Settings() : nullptr;
    // Default settings keep the store usable when no settings are provided.
    if (!settings) settings = std::make_shared<Kestrane::Helpers::SerializationSettings>();
    jsonManager_ = std::make_unique<Kestrane::Json::JsonManager>(*settings, SerializationPath(), true);

    // These references must be in place before a restore starts, because LoadSerializedData
    // reaches the game only through them and skips whatever is null.
    inventory = gameObject().GetComponent<Inventory>();
    objectives = gameObject().GetComponent<ObjectiveManager>();
    if (auto* controller = engine::Runtime::Get().FindObjectOfType<Player::PlayerController>(true))
        player = &controller->gameObject();
    if (auto* scripts = engine::Runtime::Get().FindObjectOfType<ScriptManager>(true))
        switcher = scripts->C<Player::ItemSwitcher>();

    const bool hasState = Prefs::Exist(Prefs::LOAD_STATE);
    // Read once into a local, as the branches below set the stored state back to 0.
    const int loadState = Prefs::Game_LoadState();
    // A hand-over without a snapshot restores nothing, so the inventory must still fill itself.
    GameBeingLoaded = hasState && CheckLoadState(loadState) && (loadState != 2 || _dataBetweenScenes.has_value());

    // Comes before either kind of restore. Without forceSaveLoad one lost component is enough to
    // stop it, and GameBeingLoaded, which may already be true, has to be taken back.
    if (!MissingComponents().empty()) {
        if (!forceSaveLoad) {
            engine::LogError(kTag, "Some of Saveable Instances are missing or destroyed. To fix this message, click the "
                                   "Find Saveables button again. Loading is prevented!");
            GameBeingLoaded = false;
            return;
        }
        engine::LogError(kTag, "Some of Saveable Instances are missing or destroyed. To fix this message, click the "
                               "Find Saveables button again.");
    }
    if (!hasState) return;
    if (loadState == 0) {
        // A new game must not inherit the snapshot of an earlier one.
        _dataBetweenScenes.reset();
    } else if (loadState == 1) {
        const std::string name = Prefs::Game_SaveName();
        if (Prefs::Exist(Prefs::LOAD_SAVE_NAME) && !engine::Files::IsSafeFileName(name))
            engine::LogError(kTag, "\"" + name + "\" is not a plain file name; it counts as missing.");
        // Fails when the file is gone, its name is refused or another scene is running; the state
        // then goes back to 0.
        if (CheckLoadState(1)) {
            reader_ = LoadFromFile(name);
        } else {
            engine::Log(kTag, "Could not load file: " + name);
            Prefs::Game_LoadState(0);
        }
    } else if (loadState == 2 && CheckLoadState(2)) {
        if (jsonManager_) jsonManager_->ClearArray();
        // Reset before the snapshot is applied, so the hand-over happens once and the next scene
        // does not repeat it.
        Prefs::Game_LoadState(0);
        if (_dataBetweenScenes) {
            // Moving from an optional leaves it engaged with a moved-from value, so the reset that
            // follows is needed to make has_value false again.
            std::optional<Json> snapshot = std::move(_dataBetweenScenes);
            _dataBetweenScenes.reset();
            LoadSerializedData(snapshot);
            engine::Scene* active = engine::Runtime::Get().activeScene();
            engine::Observe(engine::ObservationKind::Info, "game state carried into " + (active ? active->name() : std::string()));
        }
    }
}

void SaveGameHandler::OnStart() {}
void SaveGameHandler::OnDestroy() {}

// Registers the handler's settings and its constant blocks. The links to player, inventory,
// objectives and switcher are absent because OnCreate finds them anew.
void SaveGameHandler::Reflect(engine::TypeBuilder<SaveGameHandler>& type) {
    type.Field("objectReferences", &SaveGameHandler::objectReferences);
    type.Field("crossSceneSaving", &SaveGameHandler::crossSceneSaving);
    type.Field("forceSaveLoad", &SaveGameHandler::forceSaveLoad);
    type.Field("fadeControl", &SaveGameHandler::fadeControl);
    type.Field("constantSaveables", &SaveGameHandler::constantSaveables);
    type.Field("lastSave", &SaveGameHandler::lastSave);
}

}  // namespace Vorlun::Systems
