/*
 * Describes C++ types at run time so that components, assets and records can be loaded from JSON,
 * written, copied and reached by name. TypeRegistry::Add stores a TypeInfo, then runs the type's
 * Reflect with a TypeBuilder, whose Field calls pick a FieldCodec by member type and wrap it in
 * closures over void*. On load a closure casts the pointer back, the codec checks the JSON and
 * stores the value, and problems collect in the LoadContext handed down through nested lists and
 * records. Record codecs look their type up in the registry as they run, so a record must be
 * registered before data holding it is read or written.
 */
#pragma once

#include "Engine/Core/Asset.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Variant.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class TypeInfo;
using JsonValue = nlohmann::ordered_json;

// Tag a codec publishes through its Type constant, chosen at compile time from the member's C++
// type. Several C++ types can share one tag: an unsigned short is tagged Int, and a shared pointer
// to a record is tagged Record like the record itself.
enum class FieldType {
    Bool, Int, Int64, UInt, UInt64, Short, Byte, Char, Float, Double, String,
    Vector2, Vector3, Vector4, Quaternion, Color, KeyCode, Enum,
    Asset, ObjectRef, ComponentRef, List, Record
};

// The errors or the warnings of one load. Only the first few are kept and the rest counted, so a
// hostile file with thousands of bad entries floods neither memory nor the log.
class LoadMessages {
public:
    static constexpr std::size_t Kept = 5;

    void Add(std::string line);
    // Counts a message without keeping it (its text need not even be built).
    void Count(std::size_t n = 1) { total_ += n; }
    // Lets a caller skip building a message that would not be kept and call Count() instead.
    bool Full() const { return kept_.size() >= Kept; }
    void Append(const LoadMessages& other);

    // Counts every message, kept or not, whereas begin() and end() cover the kept lines only. With
    // 8 errors this gives 8 while a loop sees 5.
    std::size_t size() const { return total_; }
    bool empty() const { return total_ == 0; }
    // Needs at least one kept line. Messages that were only counted make empty() false yet put
    // nothing in kept_, so empty() alone does not guarantee that there is a front.
    const std::string& front() const { return kept_.front(); }
    std::vector<std::string>::const_iterator begin() const { return kept_.begin(); }
    std::vector<std::string>::const_iterator end() const { return kept_.end(); }

    // One line per kept message, then "... and N more errors" (or warnings) for the rest.
    void Log(LogLevel level, std::string_view tag) const;

private:
    std::vector<std::string> kept_;
    std::size_t total_ = 0;
};

// What field readers need from the loader: where they are (for messages) and how to resolve
// references and assets.
struct LoadContext {
    std::string file;
    std::string objectPath;
    // May be left unset, as may loadAsset. FromFieldJson builds a context with neither, and the
    // asset codec then reports an error instead of calling the empty function.
    std::function<GameObject*(int64_t id)> resolveObject;
    std::function<std::shared_ptr<Asset>(const std::string& path, const TypeInfo* type, std::string& error)> loadAsset;
    LoadMessages errors;
    LoadMessages warnings;
    // Grows and shrinks with the nesting through FieldPathScope, so a codec reports a problem
    // without knowing how deep it sits.
    std::string field;  // the field being read, for messages: "items[2].count" inside lists and records

    void Error(const std::string& message);
    void Warning(const std::string& message);
    std::string Where() const;
};

// Instantiate's copy: references into the copied subtree are remapped to the copy.
struct CopyContext {
    // May be empty, in which case component references are copied as they are and keep pointing at
    // the original target.
    std::function<HandleTarget*(HandleTarget*)> remap;
};

// One field with its type erased. The closures capture a member pointer of the declaring type T
// and cast self straight to T*, so self must be the address of that T. For components and assets
// that is what castComponent and castAsset return; a Component* passed as void* could be off when
// T has several bases.
struct FieldInfo {
    std::string name;
    FieldType type = FieldType::Int;
    std::string elementType;  // referenced, asset or record type name, where known
    // Attributes
    bool saveable = false;
    // Filled by Saveable(), with the field's own name when no key is given; it stays empty for
    // fields that are not saveable.
    std::string saveKey;
    bool editor = true;
    bool hasRange = false;
    double min = 0, max = 0;

    // Returns false when the value was unusable. The reason goes to ctx, so a caller may ignore
    // the result, as the record codec does.
    std::function<bool(void* self, const JsonValue& value, LoadContext& ctx)> read;
    std::function<JsonValue(const void* self)> write;
    // Takes two objects of the same declaring type, and sends references through ctx.remap where
    // the codec has its own Copy.
    std::function<void(void* dst, const void* src, const CopyContext& ctx)> copy;
    // Gives an empty variant for types without a variant form, such as lists, records, colours and
    // assets; set returns false for these.
    std::function<Variant(const void* self)> get;
    std::function<bool(void* self, const Variant& value)> set;
    // Set for arithmetic members only, bool included. It is empty for the rest, so test it before
    // calling.
    std::function<bool(const void* self, double& out)> numeric;  // for range checks
};

// A callable taking no argument or one. With arity 0 the argument passed to invoke is ignored and
// argType keeps its default, so argType means something only when arity is 1.
struct MethodInfo {
    std::string name;
    int arity = 0;
    FieldType argType = FieldType::Int;
    // Returns the method's result as a variant (none for void); false when the argument does not convert.
    std::function<bool(void* self, const Variant& arg, Variant& result)> invoke;
};

class TypeInfo {
public:
    std::string name;
    // typeid(void) stands in until Add writes the real type, because std::type_index has no
    // default constructor.
    std::type_index cppType = typeid(void);
    std::vector<std::type_index> baseTypes;
    std::vector<FieldInfo> fields;  // own fields, declaration order
    std::vector<MethodInfo> methods;
    int priority = 0;  // lower runs earlier within a stage

    // Set only for concrete, default-constructible types. An abstract component can still be
    // registered, but it has castComponent alone.
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::shared_ptr<Asset>()> createAsset;
    // Returns the address of the registered type within the object, or null when the object is not
    // of that type. This is the pointer that the field and method closures expect.
    std::function<void*(Component*)> castComponent;
    std::function<void*(Asset*)> castAsset;

    // Tests the cast as well as the factory, since an abstract base or one without a default
    // constructor has no factory.
    bool IsComponent() const { return static_cast<bool>(createComponent) || static_cast<bool>(castComponent); }
    // Root base first, this type last.
    std::vector<const TypeInfo*> Chain() const;
    const FieldInfo* FindField(std::string_view name, const TypeInfo** declaring = nullptr) const;
    const MethodInfo* FindMethod(std::string_view name, const TypeInfo** declaring = nullptr) const;
    bool IsA(std::type_index type) const;
};

// Declared this early because Reflectable names it. The concept needs only a reference, so the
// full definition can wait until the codecs it uses exist.
template <typename T>
class TypeBuilder;

// Records (plain structs with fields) opt in with `static void Reflect(engine::TypeBuilder<T>&)`.
template <typename T>
concept Reflectable = requires(TypeBuilder<T>& b) { T::Reflect(b); };

// The process-wide registry. Every type that data can name is registered once, from one
// registration list per layer, called by the app and the test host alike.
class TypeRegistry {
public:
    static TypeRegistry& Get();

    template <typename T>
    TypeInfo& Add(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // Looks up the static type T, not the dynamic type of some object. The record codec treats a
    // null result as "not registered".
    template <typename T>
    const TypeInfo* Of() const { return Find(std::type_index(typeid(T))); }
    const TypeInfo* OfComponent(const Component& c) const;
    const TypeInfo* OfAsset(const Asset& a) const;
    std::vector<const TypeInfo*> All() const;

    // Walks every field of a component, root base first, with the pointer each accessor expects.
    void ForEachField(Component& c, const std::function<void(const FieldInfo&, void* self)>& fn) const;
    void ForEachField(Asset& a, const std::function<void(const FieldInfo&, void* self)>& fn) const;

    // Named member access.
    bool SetField(Component& c, std::string_view field, const Variant& value) const;
    bool GetField(const Component& c, std::string_view field, Variant& out) const;
    // Calls a registered method; false when the component has none of that name or the argument
    // does not convert.
    bool Call(Component& c, std::string_view method, const Variant& arg = {}, Variant* result = nullptr) const;
    bool HasMethod(const Component& c, std::string_view method) const;

private:
    // Owns the descriptions. Each sits in its own allocation, so the raw pointers in the two maps,
    // and the references Add returns, stay valid while this vector grows.
    std::vector<std::unique_ptr<TypeInfo>> types_;
    // Keyed by a copy of TypeInfo::name made in Add. Changing the name afterwards would leave the
    // entry under the old key.
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// ---- Field codecs -------------------------------------------------------------------------------

namespace detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};
template <typename T>
struct IsSharedAsset : std::false_type {};
template <typename T>
struct IsSharedAsset<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {};

const char* JsonKindName(const JsonValue& j);
// A number the target can hold: finite and, for float, within its range (larger doubles do not
// convert to float).
bool FitsFloat(double value, bool toFloat);
// Appends "[i]" or ".name" to the field being read and restores it when done.
class FieldPathScope {
public:
    // Scopes nest as the data does: a list holds its index scope open while the record inside
    // opens one per member, which gives "items[2].count". Each must therefore end in reverse order
    // of creation, which block scope ensures.
    FieldPathScope(LoadContext& ctx, std::size_t index);
    FieldPathScope(LoadContext& ctx, std::string_view member);
    ~FieldPathScope();
    // A copy would restore the path a second time, possibly in the middle of another scope.
    FieldPathScope(const FieldPathScope&) = delete;
    FieldPathScope& operator=(const FieldPathScope&) = delete;

private:
    LoadContext& ctx_;
    std::size_t length_;
};
bool ReadVectorComponents(const JsonValue& j, float* out, int count, LoadContext& ctx);
JsonValue WriteVectorComponents(const float* in, int count);
GameObject* ResolveObjectRef(const JsonValue& j, LoadContext& ctx, bool& isNull);
// Component by index ("comp": n) or the first of `type` on the object.
Component* ResolveComponentRef(const JsonValue& j, LoadContext& ctx, bool& isNull,
                               const std::function<bool(Component*)>& matches);
JsonValue WriteRef(const HandleTarget* target);
std::string ShortTypeName(const std::type_info& type);

// Declared before the codecs because the list codec copies its items through it. The body comes
// after them, where it can test whether a codec has a Copy.
template <typename T>
void CopyValue(T& dst, const T& src, const CopyContext& ctx);

}  // namespace detail

// Left undefined on purpose of the lookup: a member type without a specialization fails to compile
// in Field. A codec supplies Type, Read, Write, ToVariant and FromVariant, plus Copy when plain
// assignment is not enough. The conditions of the partial specializations must not overlap, or the
// choice becomes ambiguous.
template <typename T, typename Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static constexpr FieldType Type = FieldType::Bool;
    // As in the other scalar codecs, out is written only after the checks pass, so a rejected
    // value leaves the field's default in place.
    static bool Read(bool& out, const JsonValue& j, LoadContext& ctx) {
        if (!j.is_boolean()) {
            ctx.Error(std::string("expected a boolean, found ") + detail::JsonKindName(j));
            return false;
        }
        out = j.get<bool>();
        return true;
    }
    static JsonValue Write(const bool& v) { return v; }
    static Variant ToVariant(const bool& v) { return v; }
    static bool FromVariant(bool& out, const Variant& v) {
        if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
        // Any nonzero integer counts as true, so 2 and -1 both set the field.
        if (auto* i = std::get_if<int>(&v)) return out = *i != 0, true;
        return false;
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // Integer types that are not listed, such as signed char or unsigned short, end up as Int.
    static constexpr FieldType Type = std::is_same_v<T, char>                   ? FieldType::Char
                                      : std::is_same_v<T, unsigned char>        ? FieldType::Byte
                                      : std::is_same_v<T, short>                ? FieldType::Short
                                      : std::is_same_v<T, int64_t>              ? FieldType::Int64
                                      : std::is_same_v<T, uint64_t>             ? FieldType::UInt64
                                      : std::is_same_v<T, unsigned>             ? FieldType::UInt
                                                                                : FieldType::Int;
    static bool Read(T& out, const JsonValue& j, LoadContext& ctx) {
        // Floating-point numbers are refused even when whole: 3 is accepted, 3.0 is an error.
        if (j.is_number_integer()) {
            // The JSON parser stores non-negative integers as unsigned, so they are compared as
            // uint64_t first. This keeps values above the int64_t maximum intact for uint64_t
            // fields. For an unsigned char, 255 passes and 300 is out of range.
            if (j.is_number_unsigned()) {
                uint64_t u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
                    ctx.Error("integer out of range");
                    return false;
                }
                out = static_cast<T>(u);
                return true;
            }
            int64_t v = j.get<int64_t>();
            // Parsed negative numbers arrive here. For a short, -32768 fits and -32769 is an
            // error; for an unsigned type the sign alone rules the value out.
            if constexpr (std::is_signed_v<T>) {
                if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
                    ctx.Error("integer out of range");
                    return false;
                }
            } else {
                if (v < 0) {
                    ctx.Error("negative value for an unsigned field");
                    return false;
                }
            }
            out = static_cast<T>(v);
            return true;
        }
        ctx.Error(std::string("expected an integer, found ") + detail::JsonKindName(j));
        return false;
    }
    static JsonValue Write(const T& v) { return v; }
    static Variant ToVariant(const T& v) { return static_cast<int>(v); }
    static bool FromVariant(T& out, const Variant& v) {
        if (auto* i = std::get_if<int>(&v)) return out = static_cast<T>(*i), true;
        if (auto* f = std::get_if<float>(&v)) return out = static_cast<T>(*f), true;
        if (auto* b = std::get_if<bool>(&v)) return out = static_cast<T>(*b), true;
        return false;
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr FieldType Type = std::is_same_v<T, float> ? FieldType::Float : FieldType::Double;
    static bool Read(T& out, const JsonValue& j, LoadContext& ctx) {
        if (!j.is_number()) {
            ctx.Error(std::string("expected a number, found ") + detail::JsonKindName(j));
            return false;
        }
        // Integers are accepted too and converted, so 2 is as good as 2.0 for a float field.
        const double value = j.get<double>();
        // Checked before the cast because a double beyond float's range does not convert to float.
        // For example, 1e39 is an error in a float field but fits a double one.
        if (!detail::FitsFloat(value, std::is_same_v<T, float>)) {
            ctx.Error("number out of range");
            return false;
        }
        out = static_cast<T>(value);
        return true;
    }
    static JsonValue Write(const T& v) { return v; }
    static Variant ToVariant(const T& v) { return static_cast<float>(v); }
    static bool FromVariant(T& out, const Variant& v) {
        if (auto* f = std::get_if<float>(&v)) return out = static_cast<T>(*f), true;
        if (auto* i = std::get_if<int>(&v)) return out = static_cast<T>(*i), true;
        return false;
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr FieldType Type = FieldType::Enum;
    static bool Read(T& out, const JsonValue& j, LoadContext& ctx) {
        // Tested here, ahead of the integer codec, so the message speaks of an enumeration.
        // Enumerator names given as text are refused.
        if (!j.is_number_integer()) {
            ctx.Error(std::string("expected an enumeration value (integer), found ") + detail::JsonKindName(j));
            return false;
        }
        // Through the underlying type, so a value it cannot hold is an error, not a wrapped one.
        std::underlying_type_t<T> raw{};
        // Checks only that the underlying type can hold the number, not that an enumerator has
        // that value. With an unsigned char underneath, 256 is an error, while 200 is stored even
        // if no enumerator uses it.
        if (!FieldCodec<std::underlying_type_t<T>>::Read(raw, j, ctx)) return false;
        out = static_cast<T>(raw);
        return true;
    }
    static JsonValue Write(const T& v) { return static_cast<int64_t>(v); }
    static Variant ToVariant(const T& v) { return static_cast<int>(v); }
    static bool FromVariant(T& out, const Variant& v) {
        if (auto* i = std::get_if<int>(&v)) return out = static_cast<T>(*i), true;
        return false;
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr FieldType Type = FieldType::String;
    static bool Read(std::string& out, const JsonValue& j, LoadContext& ctx) {
        // Null reads as empty text and counts as success, so it overwrites a non-empty default.
        if (j.is_null()) return out.clear(), true;
        if (!j.is_string()) {
            ctx.Error(std::string("expected a string, found ") + detail::JsonKindName(j));
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
    static JsonValue Write(const std::string& v) { return v; }
    static Variant ToVariant(const std::string& v) { return v; }
    static bool FromVariant(std::string& out, const Variant& v) {
        if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
        return false;
    }
};

// Shared codec for types made of N floats. It views the value as a float array, so V must consist
// of N adjacent floats with nothing before them, in the order the JSON lists them.
template <typename V, int N, FieldType Tag>
struct FloatPackCodec {
    static constexpr FieldType Type = Tag;
    static bool Read(V& out, const JsonValue& j, LoadContext& ctx) {
        return detail::ReadVectorComponents(j, reinterpret_cast<float*>(&out), N, ctx);
    }
    static JsonValue Write(const V& v) { return detail::WriteVectorComponents(reinterpret_cast<const float*>(&v), N); }
    static Variant ToVariant(const V& v) {
        // Of the types using this codec only Vector3 has a variant form. Vector2 and Vector4 fall
        // through to an empty variant here, and FromVariant returns false for them.
        if constexpr (std::is_same_v<V, Vector3>) return v;
        return {};
    }
    static bool FromVariant(V& out, const Variant& v) {
        if constexpr (std::is_same_v<V, Vector3>) {
            if (auto* p = std::get_if<Vector3>(&v)) return out = *p, true;
        }
        return false;
    }
};
template <>
struct FieldCodec<Vector2> : FloatPackCodec<Vector2, 2, FieldType::Vector2> {};
template <>
struct FieldCodec<Vector3> : FloatPackCodec<Vector3, 3, FieldType::Vector3> {};
template <>
struct FieldCodec<Vector4> : FloatPackCodec<Vector4, 4, FieldType::Vector4> {};

template <>
struct FieldCodec<Quaternion> {
    static constexpr FieldType Type = FieldType::Quaternion;
    // [x, y, z, w], or {"euler": [x, y, z]} in degrees as an editor shows it.
    static bool Read(Quaternion& out, const JsonValue& j, LoadContext& ctx);
    static JsonValue Write(const Quaternion& v);
    static Variant ToVariant(const Quaternion&) { return {}; }
    static bool FromVariant(Quaternion&, const Variant&) { return false; }
};

// Colour fields in data: [r, g, b] or [r, g, b, a] (0–1), or an HTML colour text ("#RRGGBB", "white").
template <>
struct FieldCodec<Color> {
    static constexpr FieldType Type = FieldType::Color;
    static bool Read(Color& out, const JsonValue& j, LoadContext& ctx) {
        // Text is tried first, then the three-number form; whatever remains goes to the
        // four-component reader below, which also handles values that are no array at all.
        if (j.is_string()) {
            ColorParseResult parsed = ParseHtmlColor(j.get<std::string>());
            if (!parsed.ok) {
                ctx.Error("unreadable colour \"" + j.get<std::string>() + "\"");
                return false;
            }
            out = parsed.color;
            return true;
        }
        if (j.is_array() && j.size() == 3) {
            // Read into a local array so that a failure leaves out untouched. The missing alpha
            // becomes 1: [0.2, 0.4, 0.6] gives an opaque Color(0.2, 0.4, 0.6, 1).
            float c[3];
            if (!detail::ReadVectorComponents(j, c, 3, ctx)) return false;
            out = Color(c[0], c[1], c[2], 1.0f);
            return true;
        }
        float c[4];
        if (!detail::ReadVectorComponents(j, c, 4, ctx)) return false;
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    static JsonValue Write(const Color& v) { return JsonValue::array({v.r, v.g, v.b, v.a}); }
    static Variant ToVariant(const Color&) { return {}; }
    static bool FromVariant(Color&, const Variant&) { return false; }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static constexpr FieldType Type = FieldType::ObjectRef;
    static bool Read(Ref<GameObject>& out, const JsonValue& j, LoadContext& ctx);
    static JsonValue Write(const Ref<GameObject>& v);
    static void Copy(Ref<GameObject>& dst, const Ref<GameObject>& src, const CopyContext& ctx);
    static Variant ToVariant(const Ref<GameObject>& v) { return v; }
    static bool FromVariant(Ref<GameObject>& out, const Variant& v) {
        if (auto* r = std::get_if<Ref<GameObject>>(&v)) return out = *r, true;
        // An empty variant clears the reference, so passing no value is a way to set it to null.
        if (IsNone(v)) return out = nullptr, true;
        return false;
    }
};

template <typename C>
struct FieldCodec<Ref<C>, std::enable_if_t<!std::is_same_v<C, GameObject>>> {
    static constexpr FieldType Type = FieldType::ComponentRef;
    static bool Read(Ref<C>& out, const JsonValue& j, LoadContext& ctx) {
        bool isNull = false;
        Component* c = detail::ResolveComponentRef(j, ctx, isNull,
                                                   [](Component* x) { return dynamic_cast<C*>(x) != nullptr; });
        // Tested before the pointer, because both an explicit null and a failed lookup yield a
        // null component. The first clears the field and succeeds; the second returns false and
        // keeps the old value.
        if (isNull) return out = nullptr, true;
        if (!c) return false;
        out = Ref<C>(dynamic_cast<C*>(c));
        return true;
    }
    static JsonValue Write(const Ref<C>& v) { return detail::WriteRef(static_cast<const HandleTarget*>(v.Get())); }
    static void Copy(Ref<C>& dst, const Ref<C>& src, const CopyContext& ctx) {
        C* target = src.Get();
        // With a remap function the target is replaced by whatever it returns, and a null or a
        // target of another class leaves dst empty. An empty source, or a context without remap,
        // takes the plain assignment.
        if (target && ctx.remap) {
            HandleTarget* mapped = ctx.remap(target);
            dst = Ref<C>(dynamic_cast<C*>(mapped));
        } else {
            dst = src;
        }
    }
    // Widened to Ref<Component>, the form in which a variant carries any component; FromVariant
    // narrows it again with a dynamic cast.
    static Variant ToVariant(const Ref<C>& v) { return Ref<Component>(v.Get()); }
    static bool FromVariant(Ref<C>& out, const Variant& v) {
        if (auto* r = std::get_if<Ref<Component>>(&v)) {
            C* c = dynamic_cast<C*>(r->Get());
            // A live component of another class is refused and the field stays as it was. An empty
            // reference passes this test and clears the field.
            if (r->Get() && !c) return false;
            return out = Ref<C>(c), true;
        }
        if (IsNone(v)) return out = nullptr, true;
        return false;
    }
};

template <typename A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static constexpr FieldType Type = FieldType::Asset;
    static bool Read(std::shared_ptr<A>& out, const JsonValue& j, LoadContext& ctx) {
        // Null drops the asset already held and succeeds. The failures below leave that asset in
        // place.
        if (j.is_null()) return out.reset(), true;
        if (!j.is_object() || !j.contains("$asset") || !j["$asset"].is_string()) {
            ctx.Error(std::string("expected an asset reference {\"$asset\": path}, found ") + detail::JsonKindName(j));
            return false;
        }
        if (!ctx.loadAsset) {
            ctx.Error("asset references are not available here");
            return false;
        }
        std::string error;
        // The registered description of A tells the loader which type is wanted, and error
        // receives its reason for a null result.
        auto asset = ctx.loadAsset(j["$asset"].get<std::string>(), TypeRegistry::Get().Of<A>(), error);
        if (!asset) {
            ctx.Error(error);
            return false;
        }
        // The loader returns a plain Asset pointer, so the class is checked here before the field
        // takes it. The typed pointer shares ownership with the one it was cast from.
        auto typed = std::dynamic_pointer_cast<A>(asset);
        if (!typed) {
            ctx.Error("asset \"" + j["$asset"].get<std::string>() + "\" is of another type");
            return false;
        }
        out = std::move(typed);
        return true;
    }
    static JsonValue Write(const std::shared_ptr<A>& v) {
        if (!v) return nullptr;
        // The nested braces form a key and value pair, so this builds an object with one member,
        // the shape Read expects.
        return JsonValue{{"$asset", v->assetPath()}};
    }
    static Variant ToVariant(const std::shared_ptr<A>&) { return {}; }
    static bool FromVariant(std::shared_ptr<A>&, const Variant&) { return false; }
};

// Codec for nested records. Its bodies follow TypeRegistry::Add further down and reach the members
// through the registered fields, not through T directly.
template <typename T>
struct FieldCodec<T, std::enable_if_t<Reflectable<T>>> {
    static constexpr FieldType Type = FieldType::Record;
    static bool Read(T& out, const JsonValue& j, LoadContext& ctx);
    static JsonValue Write(const T& v);
    static void Copy(T& dst, const T& src, const CopyContext& ctx);
    static Variant ToVariant(const T&) { return {}; }
    static bool FromVariant(T&, const Variant&) { return false; }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static constexpr FieldType Type = FieldType::List;
    static bool Read(std::vector<T>& out, const JsonValue& j, LoadContext& ctx) {
        if (j.is_null()) return out.clear(), true;
        if (!j.is_array()) {
            ctx.Error(std::string("expected a list, found ") + detail::JsonKindName(j));
            return false;
        }
        // An unusable item is reported and left out; the rest of the list stays.
        std::vector<T> result;
        result.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            detail::FieldPathScope scope(ctx, i);
            T value{};
            if (FieldCodec<T>::Read(value, j[i], ctx)) result.push_back(std::move(value));
        }
        out = std::move(result);
        return true;
    }
    static JsonValue Write(const std::vector<T>& v) {
        JsonValue a = JsonValue::array();
        for (const auto& item : v) a.push_back(FieldCodec<T>::Write(item));
        return a;
    }
    // Copies item by item so that references inside lists, or inside records in lists, are
    // remapped as well. Resizing first drops surplus items in dst and creates the missing ones.
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CopyContext& ctx) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) detail::CopyValue(dst[i], src[i], ctx);
    }
    static Variant ToVariant(const std::vector<T>&) { return {}; }
    static bool FromVariant(std::vector<T>&, const Variant&) { return false; }
};

// A record or list held by a shared pointer: read into a value of its own; copies of the holder share
// the one value, as references to data do. Null keeps a fresh value.
template <typename T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<!std::is_base_of_v<Asset, T>>> {
    static constexpr FieldType Type = FieldCodec<T>::Type;
    static bool Read(std::shared_ptr<T>& out, const JsonValue& j, LoadContext& ctx) {
        // Filled before it replaces out, so a failed read keeps the old pointer. Making a new
        // value also avoids writing into one that other holders share.
        auto value = std::make_shared<T>();
        if (!j.is_null() && !FieldCodec<T>::Read(*value, j, ctx)) return false;
        out = std::move(value);
        return true;
    }
    static JsonValue Write(const std::shared_ptr<T>& v) { return v ? FieldCodec<T>::Write(*v) : JsonValue(nullptr); }
    // The context is unused: the value is shared, not duplicated, so references inside it are not
    // remapped to the copy.
    static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, const CopyContext&) { dst = src; }
    static Variant ToVariant(const std::shared_ptr<T>&) { return {}; }
    static bool FromVariant(std::shared_ptr<T>&, const Variant&) { return false; }
};

namespace detail {
// True when the codec for T has its own Copy, as those for references, lists, records and shared
// values do. Scalars, text and asset pointers have none and are assigned.
template <typename T>
concept HasCopy = requires(T& d, const T& s, const CopyContext& c) { FieldCodec<T>::Copy(d, s, c); };

template <typename T>
void CopyValue(T& dst, const T& src, const CopyContext& ctx) {
    if constexpr (HasCopy<T>) {
        FieldCodec<T>::Copy(dst, src, ctx);
    } else {
        dst = src;
    }
}
}  // namespace detail

// ---- Builder ------------------------------------------------------------------------------------

template <typename T>
class FieldBuilder {
public:
    // Holds a reference to an element of TypeInfo::fields, which can move when the vector grows.
    // Chain the attributes directly onto Field() and do not keep the builder past the next Field()
    // call.
    explicit FieldBuilder(FieldInfo& f) : f_(f) {}
    FieldBuilder& Saveable(std::string key = {}) {
        f_.saveable = true;
        // The name was set before the builder was made, so Saveable() on a field "health" uses the
        // key "health", while Saveable("hp") uses "hp".
        f_.saveKey = key.empty() ? f_.name : std::move(key);
        return *this;
    }
    FieldBuilder& Editor(bool visible = true) {
        f_.editor = visible;
        return *this;
    }
    FieldBuilder& Hidden() { return Editor(false); }
    // Values outside the range load with a warning, since some authored defaults are unsafe.
    FieldBuilder& Range(double min, double max) {
        // Only records the bounds. The closures made by Field ignore them, so reading or setting a
        // value neither clamps nor rejects it.
        f_.hasRange = true;
        f_.min = min;
        f_.max = max;
        return *this;
    }

private:
    FieldInfo& f_;
};

// Fills one TypeInfo from inside T::Reflect. Fields and methods are appended in call order, and
// the field order is also the order in which a record is written.
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename B>
    TypeBuilder& Base() {
        // Turns a base that T does not derive from into a compile error instead of a wrong chain
        // at run time.
        static_assert(std::is_base_of_v<B, T>);
        info_.baseTypes.push_back(std::type_index(typeid(B)));
        return *this;
    }
    TypeBuilder& Priority(int p) {
        info_.priority = p;
        return *this;
    }

    template <typename F>
    FieldBuilder<T> Field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldCodec<F>::Type;
        // The lambda captures just the member pointer, so one FieldInfo serves every instance of
        // T; the object comes in through self.
        f.read = [member](void* self, const JsonValue& j, LoadContext& ctx) {
            return FieldCodec<F>::Read(static_cast<T*>(self)->*member, j, ctx);
        };
        f.write = [member](const void* self) { return FieldCodec<F>::Write(static_cast<const T*>(self)->*member); };
        f.copy = [member](void* dst, const void* src, const CopyContext& ctx) {
            detail::CopyValue(static_cast<T*>(dst)->*member, static_cast<const T*>(src)->*member, ctx);
        };
        f.get = [member](const void* self) { return FieldCodec<F>::ToVariant(static_cast<const T*>(self)->*member); };
        f.set = [member](void* self, const Variant& v) {
            return FieldCodec<F>::FromVariant(static_cast<T*>(self)->*member, v);
        };
        // Left unset for enumerations, which are not arithmetic types, as well as for text,
        // vectors and references.
        if constexpr (std::is_arithmetic_v<F>) {
            f.numeric = [member](const void* self, double& out) {
                out = static_cast<double>(static_cast<const T*>(self)->*member);
                return true;
            };
        }
        // Moved into the list before the FieldBuilder is made, so that later attributes change the
        // stored entry and not this local.
        info_.fields.push_back(std::move(f));
        return FieldBuilder<T>(info_.fields.back());
    }

    template <typename R>
    TypeBuilder& Method(std::string name, R (T::*fn)()) {
        MethodInfo m;
        m.name = std::move(name);
        m.arity = 0;
        m.invoke = [fn](void* self, const Variant&, Variant& result) {
            // A void method leaves result as the caller passed it. The other overloads do the
            // same.
            if constexpr (std::is_void_v<R>) {
                (static_cast<T*>(self)->*fn)();
            } else {
                result = ToVariantResult((static_cast<T*>(self)->*fn)());
            }
            return true;
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    // Separate overload because a const member function has a different pointer type. It covers
    // methods without an argument only; one that takes an argument has to be non-const to be
    // registered.
    template <typename R>
    TypeBuilder& Method(std::string name, R (T::*fn)() const) {
        MethodInfo m;
        m.name = std::move(name);
        m.arity = 0;
        m.invoke = [fn](void* self, const Variant&, Variant& result) {
            if constexpr (std::is_void_v<R>) {
                (static_cast<const T*>(self)->*fn)();
            } else {
                result = ToVariantResult((static_cast<const T*>(self)->*fn)());
            }
            return true;
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    template <typename R, typename A>
    TypeBuilder& Method(std::string name, R (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        MethodInfo m;
        m.name = std::move(name);
        m.arity = 1;
        m.argType = FieldCodec<Arg>::Type;
        m.invoke = [fn](void* self, const Variant& v, Variant& result) {
            // The argument is held by value with const and reference stripped, so a const
            // std::string& parameter works through a local string. Arg must have a codec and be
            // default-constructible, and the local must outlive the call.
            Arg arg{};
            // Converts before calling, so a mismatch returns false without running the method. An
            // int variant of 3 suits a float parameter and arrives as 3.0f.
            if (!FieldCodec<Arg>::FromVariant(arg, v)) return false;
            if constexpr (std::is_void_v<R>) {
                (static_cast<T*>(self)->*fn)(arg);
            } else {
                result = ToVariantResult((static_cast<T*>(self)->*fn)(arg));
            }
            return true;
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    // R is deduced afresh from the value, so a method returning a const reference uses the codec
    // of the plain type. A result type without a codec still compiles and gives an empty variant.
    template <typename R>
    static Variant ToVariantResult(const R& r) {
        if constexpr (requires { FieldCodec<R>::ToVariant(r); }) {
            return FieldCodec<R>::ToVariant(r);
        } else {
            return {};
        }
    }
    TypeInfo& info_;
};

template <typename T>
TypeInfo& TypeRegistry::Add(std::string name) {
    // Registering a type again returns the first entry unchanged: the new name is ignored and
    // Reflect does not run twice, which would duplicate its fields.
    if (auto it = byType_.find(std::type_index(typeid(T))); it != byType_.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cppType = std::type_index(typeid(T));
    if constexpr (std::is_base_of_v<Component, T>) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info->createComponent = [] { return std::unique_ptr<Component>(new T()); };
        }
        // Converts to T* before erasing the type, so the address is right for closures that cast
        // the void* back to T*, even where T has several bases.
        info->castComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    }
    if constexpr (std::is_base_of_v<Asset, T>) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info->createAsset = [] { return std::shared_ptr<Asset>(new T()); };
        }
        info->castAsset = [](Asset* a) -> void* { return dynamic_cast<T*>(a); };
    }
    // Taken before info is moved away. The TypeInfo itself stays where it is, so the reference and
    // the map entries remain good.
    TypeInfo& ref = *info;
    // A second type registered under the same name takes over the lookup by name; both remain
    // reachable by C++ type.
    byName_[ref.name] = &ref;
    byType_[ref.cppType] = &ref;
    types_.push_back(std::move(info));
    // Runs after the type is in the maps, so a Reflect that adds T again gets this entry back
    // instead of recursing. Types without a matching Reflect are registered with no fields.
    if constexpr (Reflectable<T>) {
        TypeBuilder<T> builder(ref);
        T::Reflect(builder);
    }
    return ref;
}

template <typename T>
bool FieldCodec<T, std::enable_if_t<Reflectable<T>>>::Read(T& out, const JsonValue& j, LoadContext& ctx) {
    // Looked up on each read, so registration order among records does not matter as long as all
    // are registered before loading.
    const TypeInfo* info = TypeRegistry::Get().Of<T>();
    if (!info) {
        ctx.Error("record type is not registered");
        return false;
    }
    if (!j.is_object()) {
        ctx.Error(std::string("expected a record (object) of ") + info->name + ", found " + detail::JsonKindName(j));
        return false;
    }
    // A bad field keeps its default and is reported; the record itself stays usable.
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Covers the unknown-name error as well as the read, so both messages carry the member's
        // path. Members absent from the JSON are not visited and keep what out already held.
        detail::FieldPathScope scope(ctx, it.key());
        const FieldInfo* f = info->FindField(it.key());
        if (!f) {
            ctx.Error("unknown field of record " + info->name);
            continue;
        }
        // The result is ignored because the codec has already reported the problem. With {"count":
        // "x", "name": "a"}, an integer count keeps its default, name is set, and the record still
        // reads as true.
        f->read(&out, it.value(), ctx);
    }
    return true;
}

template <typename T>
JsonValue FieldCodec<T, std::enable_if_t<Reflectable<T>>>::Write(const T& v) {
    JsonValue o = JsonValue::object();
    // Without a registration the result is an empty object, not an error.
    if (const TypeInfo* info = TypeRegistry::Get().Of<T>())
        for (const FieldInfo& f : info->fields) o[f.name] = f.write(&v);
    return o;
}

template <typename T>
void FieldCodec<T, std::enable_if_t<Reflectable<T>>>::Copy(T& dst, const T& src, const CopyContext& ctx) {
    // The assignment brings over members that were never registered. The registered fields are
    // then copied again through their codecs, which replaces references to the source's objects
    // with remapped ones.
    dst = src;
    if (const TypeInfo* info = TypeRegistry::Get().Of<T>())
        for (const FieldInfo& f : info->fields) f.copy(&dst, &src, ctx);
}

}  // namespace engine

namespace engine {

// Field-name JSON of a registered record: its fields in declaration order, text as is (absent text
// is ""), enumerations as integers, NaN and infinities as null.
template <Reflectable T>
JsonValue ToFieldJson(const T& record) {
    return FieldCodec<T>::Write(record);
}

// Reads a record back; unknown names and wrongly typed values are errors (the rest still reads).
template <Reflectable T>
bool FromFieldJson(const JsonValue& json, T& out, std::string& error) {
    // No resolver or asset loader is set, so a record holding an asset path reports an error for
    // that field.
    LoadContext ctx;
    bool ok = FieldCodec<T>::Read(out, json, ctx);
    if (!ctx.errors.empty()) {
        // Only the first message is returned, with a count of the others: three errors give the
        // first one plus " (and 2 more)". On success error is left as it was.
        error = ctx.errors.front();
        if (ctx.errors.size() > 1) error += " (and " + std::to_string(ctx.errors.size() - 1) + " more)";
    }
    // Stricter than the codec, which returns true for a record with bad fields. Here one error
    // makes the result false, though out already holds the fields that did read.
    return ok && ctx.errors.empty();
}

}  // namespace engine
