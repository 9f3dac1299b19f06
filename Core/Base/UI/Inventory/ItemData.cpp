/*
 * Builds, reads and stores the key and value data of an item stack as one ordered JSON object. The
 * constructors fill in the defaults, TextForm gives typed reads one common text to parse, and
 * ToJson and FromJson wrap and unwrap the object under "data".
 */
#include "Core/Base/UI/Inventory/ItemData.h"

#include "Engine/Storage/NumberText.h"

namespace Vorlun::UI {

namespace {
bool Storable(const ItemData::Value& v) { return v.is_string() || v.is_number() || v.is_boolean(); }
}  // namespace

ItemData::ItemData() {
    data["CanUse"] = true;
    data["CanCombine"] = true;
}

ItemData::ItemData(Value pairs) {
    if (pairs.is_object()) data = std::move(pairs);
    // A missing default lands behind the given keys: {"Ammo": 5} becomes Ammo, CanUse, CanCombine.
    if (!data.contains("CanUse")) data["CanUse"] = true;
    if (!data.contains("CanCombine")) data["CanCombine"] = true;
}

ItemData::ItemData(const std::vector<std::pair<std::string, Value>>& args) : ItemData() {
    for (const auto& [key, value] : args) data[key] = value;
}

ItemData::Value ItemData::operator[](const std::string& key) const {
    // Uses find because the const JSON operator[] requires an existing key.
    auto it = data.find(key);
    return it == data.end() ? Value() : *it;
}

void ItemData::Set(const std::string& key, Value value) { data[key] = std::move(value); }

std::string ItemData::TextForm(const Value& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    // Must come before the signed test, which is also true for unsigned numbers; values above the
    // int64 maximum would not survive that branch.
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return engine::NumberText::Format(value.get<std::int64_t>());
    if (value.is_number_float()) return engine::NumberText::Format(value.get<double>());
    return value.is_null() ? std::string() : value.dump();
}

ItemData::Value ItemData::ToJson() const {
    Value stored = Value::object();
    stored["data"] = data;
    return stored;
}

std::shared_ptr<ItemData> ItemData::FromJson(const Value& stored, std::string& error) {
    error.clear();
    if (!stored.is_object() || !stored.contains("data") || !stored["data"].is_object()) {
        error = "item data must be an object with an object \"data\"";
        return nullptr;
    }
    auto result = std::make_shared<ItemData>();
    for (auto it = stored["data"].begin(); it != stored["data"].end(); ++it) {
        // A rejected entry does not fail the read, so a non-null result can come with a non-empty
        // error: {"CanUse": false, "Tags": []} gives CanUse false, CanCombine true and an error
        // naming Tags.
        if (!Storable(it.value())) {
            if (!error.empty()) error += ", ";
            error += "\"" + it.key() + "\" is neither text, number nor boolean";
            continue;
        }
        result->Set(it.key(), it.value());
    }
    return result;
}

}  // namespace Vorlun::UI
