/*
 * Forwards a use of one key object to the Keypad on its direct parent, passing the key's number.
 */
#include "Core/Base/Interact/Misc/Locks/Keypad/KeypadButton.h"

#include "Core/Base/Interact/Misc/Locks/Keypad/Keypad.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"

namespace Vorlun::Systems {

void KeypadButton::OnStart() {
    engine::GameObject* parent = gameObject().parent();
    // Replaces any keypad set beforehand; a Keypad higher up than the direct parent is not found.
    keypad = parent ? parent->GetComponent<Keypad>() : nullptr;
    if (!keypad.IsValid()) engine::LogError("KeypadButton", "No Keypad on the parent of " + gameObject().Path() + "; the key does nothing.");
}

void KeypadButton::UseObject() {
    Keypad* target = keypad.Get();
    // InsertCode itself does not test for a grant, so this check is what silences the keys
    // afterwards.
    if (!target || target->m_accessGranted) return;
    target->InsertCode(number);
}

void KeypadButton::Reflect(engine::TypeBuilder<KeypadButton>& type) {
    type.Field("number", &KeypadButton::number).Range(0, 11);
    type.Field("keypad", &KeypadButton::keypad);
    type.Method("UseObject", &KeypadButton::UseObject);
}

}  // namespace Vorlun::Systems
