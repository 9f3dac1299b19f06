#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Core/Variant.h"

#include <string>

namespace engine {

class Component;

// One editor-bound listener of a UI event: a registered method called by name on a target component,
// with the event's own argument or a constant one.
struct PersistentCall {
    // Stored in data as an int: only append.
    enum class Mode { EventDefined = 0, Void = 1, Int = 2, Float = 3, String = 4, Bool = 5 };

    PersistentCall() = default;
    PersistentCall(Ref<Component> target_, std::string method_, Mode mode_ = Mode::EventDefined)
        : target(target_), method(std::move(method_)), mode(mode_) {}

    Ref<Component> target;
    std::string method;
    Mode mode = Mode::EventDefined;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
    bool boolArgument = false;

    // Calls the method with `eventArg` (EventDefined) or the constant. A missing target or method is
    // logged once per call entry and skipped.
    void Invoke(const Variant& eventArg) const;

    static void Reflect(TypeBuilder<PersistentCall>& type);

private:
    mutable bool reported_ = false;
};

}  // namespace engine
