/*
 * Adds the lock components to the registry that TypeRegistry::Get returns, each under a string
 * equal to its class name.
 */
#include "Core/Base/Interact/Misc/Locks/LockTypes.h"

#include "Core/Base/Interact/Misc/Locks/KeycardLock.h"
#include "Core/Base/Interact/Misc/Locks/Keypad/Keypad.h"
#include "Core/Base/Interact/Misc/Locks/Keypad/KeypadButton.h"
#include "Core/Base/Interact/Misc/Locks/NumberPadlock/NumberPadlock.h"
#include "Core/Base/Interact/Misc/Locks/NumberPadlock/NumberPadlockDigits.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterLockTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    // A further lock component needs its own Add here and its header included above, since the
    // class is a template argument.
    registry.Add<Vorlun::Systems::KeycardLock>("KeycardLock");
    registry.Add<Vorlun::Systems::Keypad>("Keypad");
    registry.Add<Vorlun::Systems::KeypadButton>("KeypadButton");
    registry.Add<Vorlun::Systems::NumberPadlock>("NumberPadlock");
    registry.Add<Vorlun::Systems::NumberPadlockDigits>("NumberPadlockDigits");
}
