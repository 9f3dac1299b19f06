/*
 * Rebuilds the phone's local notifications from the definitions held by PushesManager. Init leads
 * to SendPushes, which clears the schedule when the player's switch is off; otherwise, on a phone,
 * the channel is registered on the first pass and the definitions are scheduled. Later passes in
 * the same process skip the registration and only schedule.
 */
#include "Sdk/Pushes/PushesController.h"

#include "Sdk/Pushes/PushesManager.h"
#include "Sdk/Scripts/Extensions/ListExtensions.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Math/Color.h"
#include "Engine/Platform/LocalNotifications.h"
#include "Engine/Platform/WallClock.h"

#include <string>

namespace Brisel::Sdk {

namespace {

bool& ChannelRegistered() {
    // The initialiser runs once, so the reset hook is registered once. The flag lives on the heap
    // and is never freed, which keeps the hook's pointer valid.
    static bool* registered = [] {
        auto* r = new bool(false);
        engine::RegisterResetHook([r] { *r = false; });
        return r;
    }();
    return *registered;
}

// The notifications' accent colour, DD9D4C.
const engine::Color AccentColour{221 / 255.0f, 157 / 255.0f, 76 / 255.0f, 1.0f};

}  // namespace

void PushesController::Init() { SendPushes(); }

bool PushesController::IsChannelRegistered() { return ChannelRegistered(); }

void PushesController::SendPushes() {
    if (!PushesManager::IsPushesEnable()) {
        RemoveAllNotifications();
        return;
    }
    if (engine::LocalNotifications::Instance().IsPhone()) {
        // InitAndroid also schedules, so this branch returns early and each pass schedules only
        // once.
        if (ChannelRegistered()) {
            SendAndroidPush();
            return;
        }
        InitAndroid();
    }
    ChannelRegistered() = true;
}

void PushesController::RemoveAllNotifications() { engine::LocalNotifications::Instance().CancelAll(); }

void PushesController::InitAndroid() {
    engine::LocalNotifications::Instance().RegisterChannel(
        {ChannelId, "Default Channel", "Generic notifications", 3});
    SendAndroidPush();
}

void PushesController::SendAndroidPush() {
    engine::LocalNotifications& notifications = engine::LocalNotifications::Instance();
    // Clearing first keeps a repeated pass from adding a second copy of each pending notification.
    RemoveAllNotifications();
    int index = 0;
    for (const Push& push : PushesManager::AllPushes()) {
        // Counts before the skips below, so the logged number is the 1-based place in the list: if
        // the first definition's condition is false and the second has no texts, the log says 2.
        ++index;
        // The function is tested before the call because calling an empty std::function throws.
        if (push.Condition && !push.Condition()) continue;
        if (!push.Texts) {
            // One definition without bodies must not cost the others their schedule.
            engine::LogError("PushesController", "notification " + std::to_string(index) + " \"" +
                                                     engine::ShortenForLog(push.Title, 80) +
                                                     "\" has no list of texts; it is not scheduled");
            continue;
        }
        engine::LocalNotifications::Notification n;
        n.title = push.Title;
        n.text = ListExtensions::RandomOrDefault(*push.Texts);
        // With a FireDelay of one hour, a pass at 14:00 local time sets the first delivery for
        // 15:00.
        n.fireTime = engine::WallClock::LocalNow() + push.FireDelay;
        n.repeatInterval = push.RepeatDelay;
        n.group = "default";
        n.badge = 1;
        n.autoCancel = true;
        n.smallIcon = push.AndroidSmallIcon;
        n.largeIcon = push.AndroidBigIcon;
        n.colour = AccentColour;
        n.channel = ChannelId;
        notifications.Schedule(n);
    }
}

void PushesController::Reflect(engine::TypeBuilder<PushesController>& type) { type.Base<BriselSdkController>(); }

}  // namespace Brisel::Sdk
