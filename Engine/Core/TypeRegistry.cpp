/*
 * Reads, writes and calls members of components and assets by name, and turns JSON into field
 * values. An object's runtime type finds its TypeInfo, the walk through its registered bases finds
 * the field or method, and the cast of the type that declares it gives the pointer the accessor is
 * called with. The JSON helpers and codecs report through a LoadContext, which knows the file,
 * object and field being read, and return false or null on bad input.
 */
#include "Engine/Core/TypeRegistry.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace engine {

// Keeps the text of the first Kept messages only, but counts every one, so Log can say how many
// were left out.
void LoadMessages::Add(std::string line) {
    if (kept_.size() < Kept) kept_.push_back(std::move(line));
    ++total_;
}

// Carries over the lines the other list kept and then only the number of those it dropped: with 50
// kept of 70, 50 go through Add and 20 are just counted.
void LoadMessages::Append(const LoadMessages& other) {
    for (const std::string& line : other.kept_) Add(line);
    Count(other.total_ - other.kept_.size());
}

void LoadMessages::Log(LogLevel level, std::string_view tag) const {
    for (const std::string& line : kept_) LogAt(level, tag, line);
    if (total_ > kept_.size())
        LogAt(level, tag,
              "... and " + std::to_string(total_ - kept_.size()) + (level == LogLevel::Warning ? " more warnings" : " more errors"));
}

void LoadContext::Error(const std::string& message) {
    // The check comes before the text is built, so a file with thousands of bad values does not
    // pay for strings that would be thrown away.
    if (errors.Full()) errors.Count();
    else errors.Add(Where() + ": " + message);
}

void LoadContext::Warning(const std::string& message) {
    if (warnings.Full()) warnings.Count();
    else warnings.Add(Where() + ": " + message);
}

// Names the place as far as it is known, for example: a.json, object "Door", field "size[2]".
// Empty parts are left out.
std::string LoadContext::Where() const {
    std::string where = file.empty() ? "<data>" : file;
    if (!objectPath.empty()) where += ", object \"" + objectPath + "\"";
    if (!field.empty()) where += ", field \"" + field + "\"";
    return where;
}

// Collected from this type upwards and then reversed, so the result runs from the root base to
// this type.
std::vector<const TypeInfo*> TypeInfo::Chain() const {
    std::vector<const TypeInfo*> chain;
    const TypeInfo* current = this;
    // Single-inheritance chain through the first registered base; interfaces have no fields.
    while (current) {
        chain.push_back(current);
        const TypeInfo* next = nullptr;
        for (const auto& base : current->baseTypes)
            if ((next = TypeRegistry::Get().Find(base))) break;
        // A base that is already listed means the registrations form a loop; stopping here keeps
        // the walk finite. At the end of the chain `next` is null, which is not in the list, and
        // the loop condition ends the walk.
        if (std::find(chain.begin(), chain.end(), next) != chain.end()) break;
        current = next;
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

namespace {

// Visits a type and then its bases, most derived first, as Chain() lists them backwards, without
// building the list: look-ups by name run for every saved field and every sent message.
template <typename Visit>
const TypeInfo* FirstInChain(const TypeInfo* start, Visit visit) {
    // A fixed array avoids an allocation per look-up; the price is that bases beyond 64 levels are
    // not visited.
    constexpr std::size_t MaxDepth = 64;
    std::array<const TypeInfo*, MaxDepth> seen{};
    std::size_t depth = 0;
    for (const TypeInfo* current = start; current && depth < MaxDepth;) {
        if (visit(*current)) return current;
        seen[depth++] = current;
        const TypeInfo* next = nullptr;
        for (const auto& base : current->baseTypes)
            if ((next = TypeRegistry::Get().Find(base))) break;
        if (std::find(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(depth), next) !=
            seen.begin() + static_cast<std::ptrdiff_t>(depth))
            break;
        current = next;
    }
    return nullptr;
}

}  // namespace

// The most derived type wins, so a field hides one of the same name in a base. `declaring` is
// written only when the field is found, and the result points into the TypeInfo that owns it.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName, const TypeInfo** declaring) const {
    const FieldInfo* found = nullptr;
    const TypeInfo* owner = FirstInChain(this, [&](const TypeInfo& t) {
        for (const FieldInfo& f : t.fields) {
            if (f.name == fieldName) {
                found = &f;
                return true;
            }
        }
        return false;
    });
    if (owner && declaring) *declaring = owner;
    return found;
}

// Follows the same order as FindField, so a derived type's method is found before a base's method
// of the same name.
const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, const TypeInfo** declaring) const {
    const MethodInfo* found = nullptr;
    const TypeInfo* owner = FirstInChain(this, [&](const TypeInfo& t) {
        for (const MethodInfo& m : t.methods) {
            if (m.name == methodName) {
                found = &m;
                return true;
            }
        }
        return false;
    });
    if (owner && declaring) *declaring = owner;
    return found;
}

// Sees registered types only, and along the first registered base of each: a C++ base that is not
// on that path gives false.
bool TypeInfo::IsA(std::type_index type) const {
    return FirstInChain(this, [&](const TypeInfo& t) { return t.cppType == type; }) != nullptr;
}

// Built on the first call, so it can be used even while static objects of other source files are
// being initialised.
TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// typeid gives the runtime type of the object behind the reference, so a derived component finds
// its own entry. If that exact type is not registered the result is null, even when its base is.
const TypeInfo* TypeRegistry::OfComponent(const Component& c) const { return Find(std::type_index(typeid(c))); }
const TypeInfo* TypeRegistry::OfAsset(const Asset& a) const { return Find(std::type_index(typeid(a))); }

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

// Visits base fields before derived ones. `self` is cast anew for each type in the chain, because
// an accessor must get a pointer to the type that declares its field, and with several bases that
// address can differ from the component's.
void TypeRegistry::ForEachField(Component& c, const std::function<void(const FieldInfo&, void* self)>& fn) const {
    const TypeInfo* info = OfComponent(c);
    if (!info) return;
    for (const TypeInfo* t : info->Chain()) {
        if (!t->castComponent) continue;
        void* self = t->castComponent(&c);
        if (!self) continue;
        for (const FieldInfo& f : t->fields) fn(f, self);
    }
}

void TypeRegistry::ForEachField(Asset& a, const std::function<void(const FieldInfo&, void* self)>& fn) const {
    const TypeInfo* info = OfAsset(a);
    if (!info) return;
    for (const TypeInfo* t : info->Chain()) {
        if (!t->castAsset) continue;
        void* self = t->castAsset(&a);
        if (!self) continue;
        for (const FieldInfo& f : t->fields) fn(f, self);
    }
}

bool TypeRegistry::SetField(Component& c, std::string_view field, const Variant& value) const {
    const TypeInfo* info = OfComponent(c);
    const TypeInfo* declaring = nullptr;
    const FieldInfo* f = info ? info->FindField(field, &declaring) : nullptr;
    // FindField sets `declaring` whenever it returns a field, so testing `f` first keeps this from
    // following a null pointer.
    if (!f || !declaring->castComponent) return false;
    return f->set(declaring->castComponent(&c), value);
}

bool TypeRegistry::GetField(const Component& c, std::string_view field, Variant& out) const {
    const TypeInfo* info = OfComponent(c);
    const TypeInfo* declaring = nullptr;
    const FieldInfo* f = info ? info->FindField(field, &declaring) : nullptr;
    if (!f || !declaring->castComponent) return false;
    // The cast function takes a mutable component, hence the const_cast; only the getter is run on
    // the result.
    out = f->get(declaring->castComponent(const_cast<Component*>(&c)));
    return true;
}

// False means either that the method could not be reached or that the call itself failed. `result`
// is untouched in the first case and overwritten in the second.
bool TypeRegistry::Call(Component& c, std::string_view method, const Variant& arg, Variant* result) const {
    const TypeInfo* info = OfComponent(c);
    const TypeInfo* declaring = nullptr;
    const MethodInfo* m = info ? info->FindMethod(method, &declaring) : nullptr;
    if (!m || !declaring->castComponent) return false;
    Variant r;
    bool ok = m->invoke(declaring->castComponent(&c), arg, r);
    if (result) *result = std::move(r);
    return ok;
}

bool TypeRegistry::HasMethod(const Component& c, std::string_view method) const {
    const TypeInfo* info = OfComponent(c);
    return info && info->FindMethod(method);
}

namespace detail {

const char* JsonKindName(const JsonValue& j) {
    switch (j.type()) {
        case JsonValue::value_t::null: return "null";
        case JsonValue::value_t::object: return "an object";
        case JsonValue::value_t::array: return "a list";
        case JsonValue::value_t::string: return "a string";
        case JsonValue::value_t::boolean: return "a boolean";
        case JsonValue::value_t::number_integer:
        case JsonValue::value_t::number_unsigned: return "an integer";
        case JsonValue::value_t::number_float: return "a number";
        default: return "an unsupported value";
    }
}

// Infinity and NaN are refused for both widths. For a float target so is 1e39, which is finite as
// a double but beyond FLT_MAX.
bool FitsFloat(double value, bool toFloat) {
    return std::isfinite(value) && (!toFloat || std::fabs(value) <= static_cast<double>(FLT_MAX));
}

// Extends the field path for as long as the scope lives: inside "items", index 2 gives "items[2]",
// and a nested member "x" gives "items[2].x".
FieldPathScope::FieldPathScope(LoadContext& ctx, std::size_t index) : ctx_(ctx), length_(ctx.field.size()) {
    ctx_.field += '[';
    ctx_.field += std::to_string(index);
    ctx_.field += ']';
}

FieldPathScope::FieldPathScope(LoadContext& ctx, std::string_view member) : ctx_(ctx), length_(ctx.field.size()) {
    if (!ctx_.field.empty()) ctx_.field += '.';
    ctx_.field += member;
}

// Cuts the path back to its length at construction, so nested scopes must end in the reverse order
// of their creation.
FieldPathScope::~FieldPathScope() { ctx_.field.resize(length_); }

// Takes a list of exactly `count` numbers or an object with some of x, y, z, w. `out` must already
// hold valid values, since the object form keeps those it does not name, and it is changed only on
// success. `count` may be at most 4, the size of the local arrays.
bool ReadVectorComponents(const JsonValue& j, float* out, int count, LoadContext& ctx) {
    static const char* names[] = {"x", "y", "z", "w"};
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != count) {
            ctx.Error("expected " + std::to_string(count) + " numbers, found " + std::to_string(j.size()));
            return false;
        }
        // The whole list is checked before anything is written, so a bad third number does not
        // leave the first two in `out`.
        for (int i = 0; i < count; ++i) {
            if (!j[i].is_number()) {
                ctx.Error("expected numbers in the vector");
                return false;
            }
            if (!FitsFloat(j[i].get<double>(), true)) {
                ctx.Error("number out of range in the vector");
                return false;
            }
        }
        for (int i = 0; i < count; ++i) out[i] = static_cast<float>(j[i].get<double>());
        return true;
    }
    if (j.is_object()) {
        float read[4];
        std::copy(out, out + count, read);  // absent components keep their defaults
        for (int i = 0; i < count; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) continue;
            if (!it->is_number() || !FitsFloat(it->get<double>(), true)) {
                ctx.Error(std::string("expected a number for \"") + names[i] + "\"");
                return false;
            }
            read[i] = static_cast<float>(it->get<double>());
        }
        std::copy(read, read + count, out);
        return true;
    }
    ctx.Error(std::string("expected a vector, found ") + JsonKindName(j));
    return false;
}

JsonValue WriteVectorComponents(const float* in, int count) {
    JsonValue a = JsonValue::array();
    for (int i = 0; i < count; ++i) a.push_back(in[i]);
    return a;
}

// Null is returned both for a JSON null and for an error; `isNull` tells them apart, and only the
// error adds a message.
GameObject* ResolveObjectRef(const JsonValue& j, LoadContext& ctx, bool& isNull) {
    isNull = false;
    if (j.is_null()) {
        isNull = true;
        return nullptr;
    }
    if (!j.is_object() || !j.contains("$ref") || !j["$ref"].is_number_integer()) {
        ctx.Error(std::string("expected a reference {\"$ref\": id}, found ") + JsonKindName(j));
        return nullptr;
    }
    if (!ctx.resolveObject) {
        ctx.Error("references are not available here");
        return nullptr;
    }
    int64_t id = j["$ref"].get<int64_t>();
    GameObject* target = ctx.resolveObject(id);
    if (!target) {
        ctx.Error("dangling reference to object id " + std::to_string(id));
        return nullptr;
    }
    // A template instance's inner objects have no ids in the scene: they are reached by their path
    // under the instance.
    if (auto path = j.find("path"); path != j.end()) {
        if (!path->is_string()) {
            ctx.Error("the \"path\" of a reference must be a string");
            return nullptr;
        }
        GameObject* below = target->Find(path->get<std::string>());
        if (!below) ctx.Error("reference path \"" + path->get<std::string>() + "\" not found under \"" + target->Path() + "\"");
        return below;
    }
    return target;
}

// With "comp" the index counts all components from 0 and the one found must match. Without it the
// first match is taken: for a list A, B, B and a wanted type B that is index 1, while "comp": 2
// picks the last.
Component* ResolveComponentRef(const JsonValue& j, LoadContext& ctx, bool& isNull,
                               const std::function<bool(Component*)>& matches) {
    GameObject* target = ResolveObjectRef(j, ctx, isNull);
    // Either a plain null, flagged in `isNull`, or a failure ResolveObjectRef has already
    // reported, so no second message is added.
    if (!target) return nullptr;
    if (auto comp = j.find("comp"); comp != j.end()) {
        if (!comp->is_number_integer()) {
            ctx.Error("\"comp\" must be a component index");
            return nullptr;
        }
        int64_t index = comp->get<int64_t>();
        const auto& list = target->components();
        // Tested while still signed: a negative index turned into size_t would become a huge one.
        if (index < 0 || index >= static_cast<int64_t>(list.size())) {
            ctx.Error("dangling reference to component " + std::to_string(index) + " of \"" + target->Path() + "\"");
            return nullptr;
        }
        Component* c = list[static_cast<size_t>(index)].get();
        if (!matches(c)) {
            ctx.Error("component " + std::to_string(index) + " of \"" + target->Path() + "\" is of the wrong type");
            return nullptr;
        }
        return c;
    }
    for (const auto& c : target->components())
        if (matches(c.get())) return c.get();
    ctx.Error("\"" + target->Path() + "\" has no component of the referenced type");
    return nullptr;
}

// No target becomes a JSON null, which ResolveObjectRef reads back as a null reference.
JsonValue WriteRef(const HandleTarget* target) {
    if (!target) return nullptr;
    return JsonValue{{"$ref", target->Id()}};
}

// Turns engine::GameObject into GameObject, falling back to the raw name if demangling fails.
std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates its result with malloc and leaves it to the caller; the text has
    // been copied by now, and freeing null does nothing.
    std::free(demangled);
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace detail

// An "euler" member takes precedence over x, y, z, w. On failure `out` keeps its value.
bool FieldCodec<Quaternion>::Read(Quaternion& out, const JsonValue& j, LoadContext& ctx) {
    if (j.is_object() && j.contains("euler")) {
        Vector3 e;
        // Reads through a pointer to x, which relies on x, y and z lying next to each other in
        // Vector3.
        if (!detail::ReadVectorComponents(j["euler"], &e.x, 3, ctx)) return false;
        out = Quaternion::Euler(e);
        return true;
    }
    // Starts from the identity, so {"y": 1} reads as (0, 1, 0, 1) and is normalized to about (0,
    // 0.707, 0, 0.707), a quarter turn about y.
    float v[4] = {0, 0, 0, 1};
    if (!detail::ReadVectorComponents(j, v, 4, ctx)) return false;
    out = Quaternion(v[0], v[1], v[2], v[3]).Normalized();
    return true;
}

JsonValue FieldCodec<Quaternion>::Write(const Quaternion& v) { return JsonValue::array({v.x, v.y, v.z, v.w}); }

bool FieldCodec<Ref<GameObject>>::Read(Ref<GameObject>& out, const JsonValue& j, LoadContext& ctx) {
    bool isNull = false;
    GameObject* target = detail::ResolveObjectRef(j, ctx, isNull);
    // An explicit null clears the reference and counts as success; a failed look-up below leaves
    // `out` as it was.
    if (isNull) return out = nullptr, true;
    if (!target) return false;
    out = Ref<GameObject>(target);
    return true;
}

JsonValue FieldCodec<Ref<GameObject>>::Write(const Ref<GameObject>& v) { return detail::WriteRef(v.Get()); }

// With a remap function the copy points at whatever object that returns for the target, or at
// nothing if the result is not a GameObject. Without one, or for an empty source, the reference is
// copied as it is.
void FieldCodec<Ref<GameObject>>::Copy(Ref<GameObject>& dst, const Ref<GameObject>& src, const CopyContext& ctx) {
    GameObject* target = src.Get();
    if (target && ctx.remap) {
        dst = Ref<GameObject>(dynamic_cast<GameObject*>(ctx.remap(target)));
    } else {
        dst = src;
    }
}

}  // namespace engine
