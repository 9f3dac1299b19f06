#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Root::Ads {

// The scene's interstitial tick: every 35 s of scaled play it asks the schedule for an ad. The
// count is shared by every instance and kept across scenes, so time counted in one scene carries
// into the next one that has the component.
class AdsInitiatorController : public engine::Component {
public:
    static constexpr float TickSeconds = 35.0f;

    void OnFrame() override;

    // Scaled seconds since the last tick.
    static float TimeLeft();

    static void Reflect(engine::TypeBuilder<AdsInitiatorController>&) {}
};

}  // namespace Root::Ads
