#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>
#include <typeinfo>

// Base of the managers that exist once per scene. The held reference is a weak handle, so a
// manager destroyed with its scene reads as empty and the next look-up searches again.
template <typename T>
class Singleton : public engine::Component {
public:
    // The scene's manager (inactive objects count, the first found wins). None after an error
    // line when the scene has none; callers stop the step that needed it.
    static T* Instance() {
        if (T* held = Reference.Get()) return held;
        Reference = engine::Runtime::Get().FindObjectOfType<T>(true);
        if (T* found = Reference.Get()) return found;
        engine::LogError("Singleton", "The singleton reference to a " + SimpleName() + " does not found!");
        return nullptr;
    }

    // The same search without the error.
    static bool HasReference() {
        if (Reference.IsValid()) return true;
        Reference = engine::Runtime::Get().FindObjectOfType<T>(true);
        return Reference.IsValid();
    }

    // The editor's reset hook; not an override point.
    void Reset() {}

    static std::string SimpleName() {
        if (const engine::TypeInfo* info = engine::TypeRegistry::Get().Of<T>()) return info->name;
        return engine::detail::ShortTypeName(typeid(T));
    }

    static inline engine::Ref<T> Reference;
};
