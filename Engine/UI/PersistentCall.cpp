/*
 * Delivers a UI event to one listener bound in data. Invoke resolves the target, picks the event's
 * argument or a stored constant by mode, then calls the method by name through the type registry.
 * The failures it detects are logged and skipped, and they share the reported_ flag, so an entry
 * that has logged one problem stays silent about later ones of another kind.
 */
#include "Engine/UI/PersistentCall.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"

#include <variant>

namespace engine {

void PersistentCall::Invoke(const Variant& eventArg) const {
    Component* c = target.Get();
    if (!c) {
        if (!reported_) LogError("UIEvent", "listener \"" + method + "\" has no target; skipped");
        reported_ = true;
        return;
    }
    Variant arg;
    switch (mode) {
        case Mode::EventDefined: arg = eventArg; break;
        // The argument stays a default-constructed Variant.
        case Mode::Void: break;
        case Mode::Int: arg = intArgument; break;
        case Mode::Float: arg = floatArgument; break;
        case Mode::String: arg = stringArgument; break;
        case Mode::Bool: arg = boolArgument; break;
    }
    const TypeRegistry& registry = TypeRegistry::Get();
    // Switching an object on or off is a call every object takes, whatever its target component
    // registers: data binds a trigger or a button to show a window this way.
    if (method == "SetActive" && !registry.HasMethod(*c, method)) {
        // get_if does not convert, so only a Variant that holds a bool at this point passes.
        const bool* active = std::get_if<bool>(&arg);
        if (!active) {
            if (!reported_)
                LogError("UIEvent", c->gameObject().Path() + ": \"SetActive\" needs a boolean argument; skipped");
            reported_ = true;
            return;
        }
        c->gameObject().SetActive(*active);
        return;
    }
    if (!registry.HasMethod(*c, method)) {
        if (!reported_)
            LogError("UIEvent", c->gameObject().Path() + ": " + c->TypeName() + " has no method \"" + method + "\"; skipped");
        reported_ = true;
        return;
    }
    // Starts out true, so a call that ends before the assignment is not reported as a failed
    // conversion.
    bool converted = true;
    Runtime::Get().SafeCall(*c, method.c_str(), [&] { converted = registry.Call(*c, method, arg); });
    if (!converted && !reported_) {
        LogError("UIEvent", c->gameObject().Path() + ": argument of \"" + method + "\" does not convert; skipped");
        reported_ = true;
    }
}

void PersistentCall::Reflect(TypeBuilder<PersistentCall>& type) {
    type.Field("target", &PersistentCall::target);
    type.Field("method", &PersistentCall::method);
    type.Field("mode", &PersistentCall::mode);
    type.Field("intArgument", &PersistentCall::intArgument);
    type.Field("floatArgument", &PersistentCall::floatArgument);
    type.Field("stringArgument", &PersistentCall::stringArgument);
    type.Field("boolArgument", &PersistentCall::boolArgument);
}

}  // namespace engine
