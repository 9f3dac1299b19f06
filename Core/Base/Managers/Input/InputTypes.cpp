/*
 * Makes the input, serialization and helper types known to the engine's type registry under fixed
 * names, then registers the custom interaction and a reset hook. The registrations run again on
 * each call, while the hook is added on the first call only.
 */
#include "Core/Base/Managers/Input/InputTypes.h"

#include "Core/Base/Managers/Input/CrossPlatformSprites.h"
#include "Core/Base/Managers/Input/DeviceVariantObject.h"
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/Input/Models/InputActionRef.h"
#include "Core/Base/Managers/Input/Models/NotRebindableInteraction.h"
#include "Core/Base/Managers/Json/SerializationSettings.h"
#include "Core/Base/Managers/MainScripts/SerializationHelper.h"
#include "Core/Helpers/MinMaxValue.h"
#include "Core/Helpers/ReflectionUtil.h"
#include "Root/Common/OutlineController.h"

#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/TypeRegistry.h"

void RegisterCoreInputTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    // Records before the types that hold them.
    registry.Add<Kestrane::Helpers::MinMaxValue>("MinMaxValue");
    registry.Add<Kestrane::Utility::ReflectionUtil::Reflection>("Reflection");
    registry.Add<Kestrane::Input::InputActionRef>("InputActionRef");
    // The four sprite records are nested in CrossPlatformSprites and have to precede it;
    // DeviceChange likewise precedes DeviceVariantObject. A new nested record belongs in this
    // first group.
    registry.Add<Kestrane::Input::CrossPlatformSprites::PS4Sprites>("PS4Sprites");
    registry.Add<Kestrane::Input::CrossPlatformSprites::XboxOneSprites>("XboxOneSprites");
    registry.Add<Kestrane::Input::CrossPlatformSprites::MouseSprites>("MouseSprites");
    registry.Add<Kestrane::Input::CrossPlatformSprites::KeyboardSprites>("KeyboardSprites");
    registry.Add<Vorlun::Systems::DeviceVariantObject::DeviceChange>("DeviceChange");

    registry.Add<Kestrane::Helpers::SerializationSettings>("SerializationSettings");
    registry.Add<Kestrane::Helpers::SerializationHelper>("SerializationHelper");
    registry.Add<Kestrane::Input::CrossPlatformSprites>("CrossPlatformSprites");
    registry.Add<Kestrane::Input::InputHandler>("InputHandler");
    registry.Add<Vorlun::Systems::DeviceVariantObject>("DeviceVariantObject");
    registry.Add<Root::Common::OutlineController>("OutlineController");

    // Interactions live in a registry of their own, so this one is not added through the type
    // registry above.
    Kestrane::Input::Interactions::NotRebindableInteraction::Initialize();

    // Function-local and static, so it outlives the call: the first call finds false and adds the
    // hook, a second finds true and skips it. Without it, every call would add one more hook that
    // clears the same state.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::RegisterResetHook([] { Kestrane::Input::InputHandler::ResetStatics(); });
    }
}
