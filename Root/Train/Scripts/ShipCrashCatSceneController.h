#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Tasks/Task.h"

namespace Root::Train::Scripts {

// The crash cut-scene: the camera shakes for a while, then the street loads.
class ShipCrashCatSceneController : public engine::Component {
public:
    static constexpr const char* StreetScene = "StreetScene";
    static constexpr float ShakeSeconds = 15.0f;  // scaled; the scene waits as long
    static constexpr float ShakeStrength = 0.3f;  // metres
    static constexpr int ShakeVibrato = 10;
    static constexpr float ShakeRandomness = 90.0f;

    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Task<> Play();

    engine::Task<> crash_;  // dropped with the component: no wait outlives it
};

}  // namespace Root::Train::Scripts
