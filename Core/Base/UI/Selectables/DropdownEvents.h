#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/UIEvent.h"

// On a dropdown's pop-up list: tells when the list opens (its object is enabled) and closes (it
// is destroyed).
class DropdownEvents : public engine::Component {
public:
    engine::UIEvent<> OnShow;
    engine::UIEvent<> OnHide;

    void OnEnable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<DropdownEvents>& type);
};
