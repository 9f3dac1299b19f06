#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector.h"

#include <string>
#include <variant>

namespace engine {

class GameObject;
class Component;

// The argument of a message, delayed call or bound event: none, bool, int, float, text, vector,
// or a handle to an object or component.
using Variant = std::variant<std::monostate, bool, int, float, std::string, Vector3, Ref<GameObject>, Ref<Component>>;

inline bool IsNone(const Variant& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace engine
