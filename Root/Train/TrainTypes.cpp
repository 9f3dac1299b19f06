/*
 * Adds five component types to the engine's registry, each under a string name without its
 * namespace, so a class that moves to another namespace can keep the name it is registered under.
 */
#include "Root/Train/TrainTypes.h"

#include "Root/Common/FadeController.h"
#include "Root/Common/SplashSceneController.h"
#include "Root/Common/WakeUpController.h"
#include "Root/Train/Scripts/ShipCrashCatSceneController.h"
#include "Root/Train/Scripts/ShipLaunchController.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterTrainTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Root::Common::SplashSceneController>("SplashSceneController");
    registry.Add<Root::Train::Scripts::ShipLaunchController>("ShipLaunchController");
    registry.Add<Root::Train::Scripts::ShipCrashCatSceneController>("ShipCrashCatSceneController");
    registry.Add<WakeUpController>("WakeUpController");
    registry.Add<FadeController>("FadeController");
}
