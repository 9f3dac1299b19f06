#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Systems {

class Keypad;

// One key of a keypad, a child of the keypad's object; the crosshair's use presses it.
class KeypadButton : public engine::Component {
public:
    int number = 0;  // 0 to 9 a digit, 10 delete, 11 enter
    engine::Ref<Keypad> keypad;

    void UseObject();

    void OnStart() override;

    static void Reflect(engine::TypeBuilder<KeypadButton>& type);
};

}  // namespace Vorlun::Systems
