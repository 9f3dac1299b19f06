/*
 * Runs a hand-held light whose charge is a level in a shared electricity store. The switcher's
 * select and deselect calls start clips, and routines wait for playback to end before they change
 * isSelected; the activate and deactivate calls make that change at once. OnFrame reads the fire
 * button while the item is selected, copies isOn to the light and, unless the battery is infinite,
 * drains the store while the light is on. OnCreate has to run before the rest, as it finds the
 * animation player behind the clip helpers and subscribes to the upgrade event that resets the
 * brightness.
 */
#include "Core/Base/ArmsItems/Item/FlashlightItem.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Root/Electricity/Scripts/ElectricityController.h"
#include "Root/Equipment/Scripts/EquipmentManager.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Rendering/Light.h"
#include "Engine/UI/Sprite.h"

#include <algorithm>
#include <cmath>

namespace Vorlun::Player {

namespace {
constexpr const char* Tag = "FlashlightItem";
}

using Root::Electricity::Scripts::ElectricityController;
using Root::Equipment::Scripts::EquipmentManager;

// ---- Lifecycle

void FlashlightItem::OnCreate() {
    // Runs after the scene's fields are read: a rate of 0 would turn the drain into infinity.
    if (!std::isfinite(batteryLifeInSec) || batteryLifeInSec <= 0) {
        // Logged before the value is replaced, so the message shows the number that was refused.
        engine::LogError(Tag, "batteryLifeInSec on \"" + gameObject().Path() +
                                  "\" must be a finite number above 0, not " + std::to_string(batteryLifeInSec) +
                                  "; the default " +
                                  std::to_string(static_cast<int>(DefaultBatteryLifeInSec)) + " s is kept.");
        batteryLifeInSec = DefaultBatteryLifeInSec;
    }
    gameManager = Systems::Vorlun_GameManager::Instance();
    if (engine::GameObject* model = FlashlightGO.Get()) {
        AnimationComp = model->GetComponent<engine::Animation>();
        // The model stays hidden until the switcher selects or activates the item.
        model->SetActive(false);
    } else {
        engine::LogError(Tag, "No FlashlightGO on \"" + gameObject().Path() + "\"; the flashlight cannot be drawn.");
    }
    // The callback captures this object, so the token must be kept for OnDestroy to end the
    // subscription.
    upgradeToken_ = EquipmentManager::EquipmentUpdateEvent().Subscribe(*this, [this] { OnUpgrade(); });
    subscribed_ = true;
}

// Speeds live on the player's clip states, so this depends on OnCreate having found the player.
// The extra clips are left alone when enableExtra is off, as nothing here plays them then.
void FlashlightItem::OnStart() {
    SetSpeed(DrawAnim, DrawSpeed);
    SetSpeed(HideAnim, HideSpeed);
    SetSpeed(ReloadAnim, ReloadSpeed);
    if (enableExtra) {
        SetSpeed(ScareAnim, ScareAnimSpeed);
        SetSpeed(NoPowerAnim, NoPowerAnimSpeed);
    }
    UpgradeIntensity();
}

void FlashlightItem::OnDestroy() {
    // The token's starting value of 0 does not tell whether OnCreate ever subscribed; the flag
    // does, and clearing it makes a second call harmless.
    if (subscribed_) EquipmentManager::EquipmentUpdateEvent().Unsubscribe(upgradeToken_);
    subscribed_ = false;
}

void FlashlightItem::OnDisable() {
    // Deactivating the object ends the routines, so their flags go with them; a disabled component
    // keeps its routines.
    if (gameObject().activeInHierarchy()) return;
    // A flag left true after its routine was ended would make Busy() refuse every later draw and
    // put-away.
    drawing_ = false;
    puttingAway_ = false;
}

void FlashlightItem::OnUpgrade() { UpgradeIntensity(); }

// ---- Helpers

bool FlashlightItem::Playing() const {
    // Without a player nothing counts as playing, so the routines that wait on this finish instead
    // of hanging.
    engine::Animation* animation = AnimationComp.Get();
    return animation && animation->isPlaying();
}

void FlashlightItem::Play(const std::string& clip) {
    // An unset clip name is skipped, which lets an item without, say, a draw clip still become
    // selected.
    if (engine::Animation* animation = AnimationComp.Get(); animation && !clip.empty()) (void)animation->Play(clip);
}

void FlashlightItem::SetSpeed(const std::string& clip, float speed) {
    engine::Animation* animation = AnimationComp.Get();
    if (!animation || clip.empty()) return;
    if (engine::AnimationState* state = animation->GetState(clip)) state->speed = speed;
}

// A clip has ended one frame before its routine takes note. The switcher asks for a refused
// put-away every frame, and a call in that frame would start the hide clip all over again.
bool FlashlightItem::Busy() const { return Playing() || drawing_ || puttingAway_; }

bool FlashlightItem::ModelShown() const {
    const engine::GameObject* model = FlashlightGO.Get();
    return model && model->activeSelf();
}

void FlashlightItem::ShowLightUI(bool fadeIn) {
    if (InfiniteBattery) return;
    if (Systems::Vorlun_GameManager* manager = gameManager.Get())
        manager->ShowLightUI(batteryPercentage, fadeIn, FlashlightIcon);
}

void FlashlightItem::SetIntensity(float intensity) {
    if (engine::Light* light = LightObject.Get()) light->intensity = intensity;
}

// The upgrade's value is read afresh on each call, so the same helper serves the start, an upgrade
// and the return of power.
void FlashlightItem::UpgradeIntensity() { SetIntensity(EquipmentManager::Flashlight().CurrentValue()); }

// ---- Held-item operations

void FlashlightItem::OnSwitcherSelect() {
    if (Busy() || isSelected) return;
    ShowLightUI(true);
    // The model is shown before its clip starts, because a clip started on a hidden model stays
    // frozen and Playing() would never turn false.
    if (engine::GameObject* model = FlashlightGO.Get()) model->SetActive(true);
    Play(DrawAnim);
    StartRoutine(SelectRoutine());
}

engine::Routine FlashlightItem::SelectRoutine() {
    drawing_ = true;
    // The wait covers whatever clip is playing, not the draw clip by name. Until it ends
    // isSelected is false, so OnFrame ignores the fire button.
    co_await engine::WaitWhile([this] { return Playing(); });
    isSelected = true;
    drawing_ = false;
}

void FlashlightItem::OnSwitcherDeselect() {
    // A put-away during a reload is refused because its hide clip would break into the reload clip
    // that ReloadRoutine is waiting on.
    if (Busy() || !isSelected || !ModelShown() || isReloading) return;
    ShowLightUI(false);
    StartRoutine(DeselectRoutine());
}

// The model is hidden only after the clip, so the movement is seen to its end. isOn is not
// changed, and OnFrame drains without asking whether the item is selected.
engine::Routine FlashlightItem::DeselectRoutine() {
    puttingAway_ = true;
    Play(HideAnim);
    co_await engine::WaitWhile([this] { return Playing(); });
    if (engine::GameObject* model = FlashlightGO.Get()) model->SetActive(false);
    isSelected = false;
    puttingAway_ = false;
}

// Puts the item in hand without a draw clip or routine, so it is selected as soon as this returns.
void FlashlightItem::OnSwitcherActivate() {
    ShowLightUI(true);
    if (engine::GameObject* model = FlashlightGO.Get()) model->SetActive(true);
    Play(IdleAnim);
    isSelected = true;
}

void FlashlightItem::OnSwitcherDeactivate() {
    ShowLightUI(false);
    if (engine::GameObject* model = FlashlightGO.Get()) model->SetActive(false);
    isSelected = false;
}

// A toggle, not a switch to on: a second call turns the light off again. The light itself follows
// in OnFrame.
void FlashlightItem::FlashLightOn() {
    isOn = !isOn;
    if (engine::AudioSource* source = audioSource.Get(); source && ClickSound) source->PlayOneShot(ClickSound);
}

void FlashlightItem::Reload() {
    // The limit itself does not pass: with canReloadPercent at 20, a charge of 19.9 may reload and
    // 20 may not. At the default of 0 no charge from 0 to 100 qualifies.
    if (!ModelShown() || !(batteryPercentage < canReloadPercent)) return;
    isReloading = true;
    StartRoutine(ReloadRoutine());
}

engine::Routine FlashlightItem::ReloadRoutine() {
    Play(ReloadAnim);
    if (engine::AudioSource* source = audioSource.Get(); source && ClickSound) source->PlayOneShot(ClickSound);
    co_await engine::WaitWhile([this] { return Playing(); });
    batteryPercentage = 100;
    isReloading = false;
    // Power-out had set the intensity to 0, so clearing the flag alone would leave the light dark.
    if (noPower) {
        noPower = false;
        UpgradeIntensity();
    }
}

void FlashlightItem::Event_Scare() {
    if (!enableExtra) return;
    Play(ScareAnim);
    // OnFrame clears this once no clip plays; until then the HUD slider is not updated.
    scare = true;
}

// ---- Per frame (drawn or put away)

void FlashlightItem::OnFrame() {
    CanReload = isSelected && batteryPercentage < canReloadPercent;
    // Cleared ahead of the slider test below, so the HUD resumes in the same frame.
    if (scare && !Playing()) scare = false;
    if (isSelected) {
        if (!noPower && !scare)
            if (Systems::Vorlun_GameManager* manager = gameManager.Get())
                manager->UpdateSliderValue(0, batteryPercentage);
        if (Kestrane::Input::InputHandler::ReadButtonOnce(*this, "Fire")) FlashLightOn();
    }
    // Runs after the button is read, so a press shows on the light in the same frame.
    if (engine::Light* light = LightObject.Get()) light->SetEnabled(isOn);
    if (!isOn || InfiniteBattery) return;
    Drain();
}

void FlashlightItem::Drain() {
    // A missing store is told once, not every frame; the light stays on and draws nothing.
    if (!ElectricityController::HasReference()) {
        if (!storeMissingLogged_)
            engine::LogError(Tag, "No ElectricityController in the scene; the flashlight on \"" + gameObject().Path() +
                                      "\" draws no charge.");
        storeMissingLogged_ = true;
        return;
    }
    // Rearms the message, so a store that disappears again later is reported again.
    storeMissingLogged_ = false;
    ElectricityController* store = ElectricityController::Reference.Get();
    // No lower bound: a light left on after a power-out keeps drawing.
    store->ElectricityCurrentLevel -= engine::Time::deltaTime() * 100.0f / batteryLifeInSec;
    // The store may stand outside the range the HUD shows: -3 becomes 0 and 140 becomes 100, while
    // the store keeps its own figure. With batteryLifeInSec at 300, a frame of 0.03 s takes 0.01
    // from it.
    const float level = store->ElectricityCurrentLevel;
    if (level < 0) {
        batteryPercentage = 0;
    } else {
        batteryPercentage = std::min(level, 100.0f);
        // Above 1 the light has power, and a store refilled after a power-out brings the
        // brightness back here. A level from 0 to 1 falls through to the power-out below.
        if (batteryPercentage > 1) {
            if (noPower) {
                noPower = false;
                UpgradeIntensity();
            }
            return;
        }
    }
    // A running clip delays the power-out to a later frame instead of being cut off, and noPower
    // keeps it from repeating every frame.
    if (Playing() || noPower) return;
    SetIntensity(0);
    // A clip started on a hidden model stays frozen and would hold off every later draw.
    if (enableExtra && ModelShown()) Play(NoPowerAnim);
    noPower = true;
}

// The strings are the names the fields and methods are found by, so renaming a member must not
// change its string unless those who look it up change too.
void FlashlightItem::Reflect(engine::TypeBuilder<FlashlightItem>& type) {
    type.Field("FlashlightGO", &FlashlightItem::FlashlightGO);
    type.Field("LightObject", &FlashlightItem::LightObject);
    type.Field("audioSource", &FlashlightItem::audioSource);
    type.Field("ClickSound", &FlashlightItem::ClickSound);
    type.Field("FlashlightIcon", &FlashlightItem::FlashlightIcon);
    type.Field("InfiniteBattery", &FlashlightItem::InfiniteBattery);
    type.Field("batteryLifeInSec", &FlashlightItem::batteryLifeInSec);
    type.Field("canReloadPercent", &FlashlightItem::canReloadPercent);
    type.Field("DrawAnim", &FlashlightItem::DrawAnim);
    type.Field("DrawSpeed", &FlashlightItem::DrawSpeed);
    type.Field("HideAnim", &FlashlightItem::HideAnim);
    type.Field("HideSpeed", &FlashlightItem::HideSpeed);
    type.Field("ReloadAnim", &FlashlightItem::ReloadAnim);
    type.Field("ReloadSpeed", &FlashlightItem::ReloadSpeed);
    type.Field("IdleAnim", &FlashlightItem::IdleAnim);
    type.Field("enableExtra", &FlashlightItem::enableExtra);
    type.Field("ScareAnim", &FlashlightItem::ScareAnim);
    type.Field("ScareAnimSpeed", &FlashlightItem::ScareAnimSpeed);
    type.Field("NoPowerAnim", &FlashlightItem::NoPowerAnim);
    type.Field("NoPowerAnimSpeed", &FlashlightItem::NoPowerAnimSpeed);
    type.Field("batteryPercentage", &FlashlightItem::batteryPercentage).Hidden();
    type.Field("CanReload", &FlashlightItem::CanReload).Hidden();  // the inventory reads it by name
    type.Field("isOn", &FlashlightItem::isOn).Hidden();
    type.Field("isSelected", &FlashlightItem::isSelected).Hidden();
    type.Field("isReloading", &FlashlightItem::isReloading).Hidden();
    type.Field("noPower", &FlashlightItem::noPower).Hidden();
    type.Field("scare", &FlashlightItem::scare).Hidden();
    type.Method("Reload", &FlashlightItem::Reload);  // message sent by the inventory
    type.Method("FlashLightOn", &FlashlightItem::FlashLightOn);
    type.Method("Event_Scare", &FlashlightItem::Event_Scare);
}

}  // namespace Vorlun::Player
