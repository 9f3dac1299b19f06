#pragma once

#include "Engine/Core/Assets.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>

namespace engine {

// A copy of an asset with every registered field copied, root base first; none when the type is
// not registered or cannot be made. Per-user instances of shared data (materials, behaviours,
// profiles) are made with it.
std::shared_ptr<Asset> CloneAsset(const Asset& source);

template <typename T>
std::shared_ptr<T> CloneAssetAs(const T& source) {
    return std::dynamic_pointer_cast<T>(CloneAsset(source));
}

// An asset written inside another asset's data, {"type": "ShortName", "fields": {...}}, of any
// registered type derived from T. Used where data lists objects of several kinds (state
// behaviours, effect settings).
template <typename T>
struct InlineAsset {
    std::shared_ptr<T> value;
};

template <typename T>
struct FieldCodec<InlineAsset<T>> {
    static constexpr FieldType Type = FieldType::Record;
    // Problems are logged through ctx but reported as read: a failed item would make the lists and
    // records around it drop everything else they hold. A bad entry is left empty (users skip it);
    // bad fields inside keep their defaults.
    static bool Read(InlineAsset<T>& out, const JsonValue& j, LoadContext& ctx) {
        out.value.reset();
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            ctx.Error(std::string("expected {\"type\": name, \"fields\": {...}}, found ") + detail::JsonKindName(j));
            return true;
        }
        std::string typeName = j["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Get().Find(typeName);
        if (!info || !info->createAsset || !info->IsA(std::type_index(typeid(T)))) {
            ctx.Error("\"" + typeName + "\" is not a registered " + detail::ShortTypeName(typeid(T)) + " type");
            return true;
        }
        std::shared_ptr<T> made = std::dynamic_pointer_cast<T>(info->createAsset());
        if (!made) {
            ctx.Error("\"" + typeName + "\" could not be made");
            return true;
        }
        auto fields = j.find("fields");
        Assets::ReadFields(*made, fields == j.end() ? JsonValue() : *fields, ctx);
        made->OnLoaded();
        out.value = std::move(made);
        return true;
    }
    static JsonValue Write(const InlineAsset<T>& v) {
        if (!v.value) return nullptr;
        JsonValue o = JsonValue::object();
        const TypeInfo* info = TypeRegistry::Get().OfAsset(*v.value);
        o["type"] = info ? info->name : std::string();
        JsonValue fields = JsonValue::object();
        TypeRegistry::Get().ForEachField(*v.value, [&](const FieldInfo& f, void* self) { fields[f.name] = f.write(self); });
        o["fields"] = std::move(fields);
        return o;
    }
    static Variant ToVariant(const InlineAsset<T>&) { return {}; }
    static bool FromVariant(InlineAsset<T>&, const Variant&) { return false; }
};

}  // namespace engine
