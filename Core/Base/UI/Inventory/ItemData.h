#pragma once

#include "Core/Helpers/Parser.h"

#include "Engine/Core/Ref.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace Vorlun::UI {

// The custom data travelling with a carried stack: a small ordered dictionary of texts, whole
// numbers and booleans. A new one always holds "CanUse" and "CanCombine".
class ItemData {
public:
    using Value = nlohmann::ordered_json;

    Value data = Value::object();
    // The world object the stack was picked up from, beside "object_path": found again also when
    // it lies at the scene root or is inactive, where the path finds nothing. Never stored, so a
    // restored stack falls back to the path.
    engine::Ref<engine::GameObject> pickedObject;

    ItemData();
    // Takes the dictionary (a JSON object; anything else counts as empty) and adds each of the two
    // defaults it lacks: a designer's "CanUse" or "CanCombine" is kept.
    explicit ItemData(Value pairs);
    // The two defaults, then each pair in order (a pair may replace a default).
    explicit ItemData(const std::vector<std::pair<std::string, Value>>& args);

    bool Exist(const std::string& key) const { return data.contains(key); }
    // The indexer: a read gives none (null) for an absent key; a write adds or replaces.
    Value operator[](const std::string& key) const;
    void Set(const std::string& key, Value value);

    // The value read through its text form ("True"/"False", decimal digits, the text itself), so a
    // designer's "5" and a stored 5 read alike; the type's default when absent or unreadable.
    template <typename T>
    T Get(const std::string& key) const {
        T result{};
        TryToGet(key, result);
        return result;
    }
    template <typename T>
    bool TryToGet(const std::string& key, T& result) const {
        result = T{};
        auto it = data.find(key);
        if (it == data.end()) return false;
        if (auto converted = Kestrane::Helpers::Parser::Convert<T>(TextForm(*it))) result = *converted;
        return true;
    }

    // The stored form: {"data": {key: value, ...}} in dictionary order.
    Value ToJson() const;
    // Reads the stored form over the two defaults. Null (with `error` set) when it is not an object
    // with an object "data"; members of another kind are skipped and named in `error`.
    static std::shared_ptr<ItemData> FromJson(const Value& stored, std::string& error);

    static std::string TextForm(const Value& value);
};

}  // namespace Vorlun::UI
