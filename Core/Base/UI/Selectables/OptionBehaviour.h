#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>
#include <string_view>

// Base of the option widgets: converts between its control and the option's value text and tells
// the options when the player changes it.
class OptionBehaviour : public engine::Component {
public:
    // The value as the option's text ("0.5", "True", an index or an entry's name).
    virtual std::string GetValue() const = 0;
    // Sets the control from a value text, reporting a real change as the control does. False, and
    // the control unchanged, when the text is not a value this widget can show.
    bool SetValue(std::string_view value) { return Assign(value, true); }
    // The same without any report: the options restoring what was stored.
    bool SetValueWithoutNotify(std::string_view value) { return Assign(value, false); }

    static void Reflect(engine::TypeBuilder<OptionBehaviour>&) {}

protected:
    virtual bool Assign(std::string_view value, bool notify) = 0;
    // Tells the scene's options that the player changed this widget.
    void ReportChange();
};
