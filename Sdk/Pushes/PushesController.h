#pragma once

#include "Sdk/SdkSettings/BriselSdkController.h"

#include "Engine/Core/TypeRegistry.h"

namespace Brisel::Sdk {

// Replaces the whole notification schedule each time the SDK starts it: everything pending is
// cancelled and every definition scheduled again from now, so delays count from the last scene start.
class PushesController : public BriselSdkController {
public:
    static constexpr const char* ChannelId = "default_channel";

    void Init() override;

    void SendPushes();
    void RemoveAllNotifications();
    void InitAndroid();
    void SendAndroidPush();
    void SendIosPush() {}
    void AskAndroidPermission() {}

    // Whether the channel has been registered in this process.
    static bool IsChannelRegistered();

    static void Reflect(engine::TypeBuilder<PushesController>& type);
};

}  // namespace Brisel::Sdk
