#pragma once

#include "Engine/Core/Component.h"

namespace Root::Common {

// The first scene's way into the game: once the services SDK has started, a new player goes to
// the ship's start scene and everyone else to the street.
class SplashSceneController : public engine::Component {
public:
    static constexpr const char* ShipStartScene = "ShipStartScene";
    static constexpr const char* StreetScene = "StreetScene";

    void OnStart() override;
    void OnDestroy() override;

    // The listener of the SDK's initialised event.
    void Init();
    // A plain scene change that replaces the splash scene.
    void LoadNextScene();

private:
    int initToken_ = 0;
};

}  // namespace Root::Common
