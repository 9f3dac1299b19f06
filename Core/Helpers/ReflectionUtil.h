#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Core/Variant.h"

#include <string>
#include <vector>

namespace Kestrane::Utility {

// Named member access on a component, through the members its type registers.
class ReflectionUtil {
public:
    // Stored as an int in editor data: only ever append.
    enum class ReflectType { Field = 0, Property = 1, Method = 2 };

    struct Reflection {
        static void Reflect(engine::TypeBuilder<Reflection>& type) {
            type.Field("ReflectType", &Reflection::ReflectType);
            type.Field("Instance", &Reflection::Instance);
            type.Field("ReflectName", &Reflection::ReflectName);
        }

        ReflectionUtil::ReflectType ReflectType = ReflectionUtil::ReflectType::Field;
        engine::Ref<engine::Component> Instance;
        std::string ReflectName;
        // Set once Setup resolved the member; never cleared.
        bool IsSettedUp = false;
        // The member Setup resolved (only the one of the record's kind is looked up).
        const engine::FieldInfo* m_FieldInfo = nullptr;
        const engine::MethodInfo* m_MethodInfo = nullptr;
    };

    // Fields and properties are both registered fields; methods are registered methods.
    static bool Setup(Reflection& reflection);
    // The member's value, or the method's result called without arguments; none when it cannot be read.
    static engine::Variant Get(const Reflection& reflection);
    // Writes values[0] into the field, or calls the method with values[0] (or none); false when
    // the record is not set up, its component is gone or the value does not convert.
    static bool Set(const Reflection& reflection, const std::vector<engine::Variant>& values);
};

}  // namespace Kestrane::Utility
