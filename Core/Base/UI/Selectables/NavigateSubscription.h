#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector.h"

#include <functional>

// The performed notice of the "Navigate" action of map "UI", as the toggles and selectors of the
// options panel hear it. The action lives in the facade's asset, so a subscription is removed only
// while that same facade is alive.
class NavigateSubscription {
public:
    // The token, or 0 when the scene has no facade or no such action; `facade` is remembered.
    static int Subscribe(engine::Ref<engine::Component>& facade, std::function<void(engine::Vector2)> handler);
    static void Unsubscribe(engine::Ref<engine::Component>& facade, int& token);
};
