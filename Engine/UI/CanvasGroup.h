#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {

// Alpha, interaction and raycast blocking for a UI subtree. Groups combine up the hierarchy until
// one that ignores its parents; disabled groups have no effect.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the alphas of the groups over `object` (its own included).
    static float CombinedAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

    static void Reflect(TypeBuilder<CanvasGroup>& type);
};

}  // namespace engine
