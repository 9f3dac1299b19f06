#pragma once

#include "Core/Helpers/ReflectionUtil.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace Vorlun::Systems {

// The title and use word the crosshair shows for an object. A member reference may pick the word
// from a boolean each frame, so a door's word follows its open state.
class UIObjectInfo : public engine::Component {
public:
    std::string ObjectTitle;
    std::string UseText = "Use";
    Kestrane::Utility::ReflectionUtil::Reflection DynamicTitle;
    std::string DynamicTrue = "Close";
    std::string DynamicFalse = "Open";
    bool isUppercased = false;
    bool dynamicUseText = false;  // the chosen word replaces UseText, else ObjectTitle

    void OnCreate() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<UIObjectInfo>& type);

private:
    bool HasMember() const;
};

}  // namespace Vorlun::Systems
