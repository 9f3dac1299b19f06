/*
 * Reads, writes or calls a component member chosen by name at run time. Setup must succeed first:
 * it checks that the member exists and sets the flag that Get and Set require. Both then look the
 * member up again by ReflectName and do not use the pointers Setup stored, so changing the name
 * afterwards redirects them without a new check.
 */
#include "Core/Helpers/ReflectionUtil.h"

namespace Kestrane::Utility {

bool ReflectionUtil::Setup(Reflection& reflection) {
    engine::Component* instance = reflection.Instance.Get();
    // A missing component and a component of an unregistered type both end as a null type and fail
    // alike.
    const engine::TypeInfo* type = instance ? engine::TypeRegistry::Get().OfComponent(*instance) : nullptr;
    if (!type) return false;
    if (reflection.ReflectType == ReflectType::Method) {
        reflection.m_MethodInfo = type->FindMethod(reflection.ReflectName);
        if (!reflection.m_MethodInfo) return false;
    } else {
        reflection.m_FieldInfo = type->FindField(reflection.ReflectName);
        if (!reflection.m_FieldInfo) return false;
    }
    reflection.IsSettedUp = true;
    return true;
}

engine::Variant ReflectionUtil::Get(const Reflection& reflection) {
    engine::Component* instance = reflection.Instance.Get();
    if (!instance || !reflection.IsSettedUp) return {};
    engine::Variant out;
    if (reflection.ReflectType == ReflectType::Method) {
        // For a method, reading means running it, side effects included.
        engine::TypeRegistry::Get().Call(*instance, reflection.ReflectName, {}, &out);
    } else {
        engine::TypeRegistry::Get().GetField(*instance, reflection.ReflectName, out);
    }
    return out;
}

bool ReflectionUtil::Set(const Reflection& reflection, const std::vector<engine::Variant>& values) {
    engine::Component* instance = reflection.Instance.Get();
    if (!instance || !reflection.IsSettedUp) return false;
    // Values after the first are ignored.
    const engine::Variant arg = values.empty() ? engine::Variant{} : values.front();
    if (reflection.ReflectType == ReflectType::Method) return engine::TypeRegistry::Get().Call(*instance, reflection.ReflectName, arg);
    // A method may be called without a value, but a field write needs one.
    if (values.empty()) return false;
    return engine::TypeRegistry::Get().SetField(*instance, reflection.ReflectName, arg);
}

}  // namespace Kestrane::Utility
