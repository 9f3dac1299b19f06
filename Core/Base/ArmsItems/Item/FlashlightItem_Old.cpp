/*
 * Runs a hand-held light with a battery of its own, which is kept in the save block. OnFrame polls
 * the Light button and asks the ItemSwitcher to select or deselect this item; the switcher's calls
 * then start clips, and routines change isSelected once playback ends. The draw clip turns the
 * light on through an animation event, while put-away and reload turn it off. Battery() runs last
 * in the frame: it drains the charge, dims the light in steps and sets off the power-out. OnCreate
 * must come before OnStart and any load, since it finds the switcher and player and records the
 * authored charge.
 */
#include "Core/Base/ArmsItems/Item/FlashlightItem_Old.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Rendering/Light.h"

#include <algorithm>
#include <cmath>

namespace Vorlun::Player {

namespace {
constexpr const char* Tag = "FlashlightItem_Old";
constexpr const char* BatteryKey = "batteryPercentage";
}  // namespace

// ---- Lifecycle

void FlashlightItem_Old::OnCreate() {
    // Runs after the scene's fields are read: a life of 0 would empty the battery by infinity.
    if (!std::isfinite(batteryLifeInSec) || batteryLifeInSec <= 0) {
        // The message is built before the default is stored, so it names the refused value.
        engine::LogError(Tag, "batteryLifeInSec on \"" + gameObject().Path() +
                                  "\" must be a finite number above 0, not " + std::to_string(batteryLifeInSec) +
                                  "; the default " +
                                  std::to_string(static_cast<int>(DefaultBatteryLifeInSec)) + " s is kept.");
        batteryLifeInSec = DefaultBatteryLifeInSec;
    }
    // Taken before a save can be restored, so a reload refills to the authored charge, not to a
    // loaded one.
    defaultLightPercentagle = batteryPercentage;
    gameManager = Systems::Vorlun_GameManager::Instance();
    // The switcher need not be a parent of this item, so the search starts from the topmost object
    // and goes down.
    engine::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    switcher = root->GetComponentInChildren<ItemSwitcher>(true);
    if (!switcher)
        engine::LogError(Tag, "No ItemSwitcher under the player of \"" + gameObject().Path() +
                                  "\"; the Light button does nothing.");
    if (engine::GameObject* model = FlashlightGO.Get()) {
        AnimationComp = model->GetComponent<engine::Animation>();
        // Hidden until selected or activated; the player is fetched once here and reused by the
        // clip helpers.
        model->SetActive(false);
    } else {
        engine::LogError(Tag, "No FlashlightGO on \"" + gameObject().Path() + "\"; the flashlight cannot be drawn.");
    }
}

void FlashlightItem_Old::OnStart() {
    SetSpeed(DrawAnim, DrawSpeed);
    SetSpeed(HideAnim, HideSpeed);
    SetSpeed(ReloadAnim, ReloadSpeed);
    if (enableExtra) {
        SetSpeed(ScareAnim, ScareAnimSpeed);
        SetSpeed(NoPowerAnim, NoPowerAnimSpeed);
    }
    // LightButton passes this ID back to the switcher and compares it with the current item to
    // tell whether this one is in hand.
    if (ItemSwitcher* hands = switcher.Get()) switcherID = hands->GetIDByObject(&gameObject());
}

void FlashlightItem_Old::OnDisable() {
    // Deactivating the object ends the routines, so their flags go with them; a disabled component
    // keeps its routines.
    if (gameObject().activeInHierarchy()) return;
    // The ended routines can no longer clear these flags themselves, and a stale one would keep
    // Busy() true and block the Light button's toggles.
    drawing_ = false;
    puttingAway_ = false;
}

// ---- Helpers

bool FlashlightItem_Old::Playing() const {
    // A missing player reads as not playing, so draw, put-away and reload still complete, only
    // without a clip.
    engine::Animation* animation = AnimationComp.Get();
    return animation && animation->isPlaying();
}

void FlashlightItem_Old::Play(const std::string& clip) {
    if (engine::Animation* animation = AnimationComp.Get(); animation && !clip.empty()) (void)animation->Play(clip);
}

void FlashlightItem_Old::SetSpeed(const std::string& clip, float speed) {
    engine::Animation* animation = AnimationComp.Get();
    if (!animation || clip.empty()) return;
    // A clip name the player has no state for is passed over, leaving the other clips' speeds to
    // be set.
    if (engine::AnimationState* state = animation->GetState(clip)) state->speed = speed;
}

// A clip has ended one frame before its routine takes note; until then a toggle would start the
// same clip again, and a held button would put the light away for ever.
bool FlashlightItem_Old::Busy() const { return Playing() || drawing_ || puttingAway_; }

// A missing model counts as hidden, which refuses both put-away and reload.
bool FlashlightItem_Old::ModelShown() const {
    const engine::GameObject* model = FlashlightGO.Get();
    return model && model->activeSelf();
}

void FlashlightItem_Old::ShowLightUI(bool fadeIn) {
    if (InfiniteBattery) return;
    if (Systems::Vorlun_GameManager* manager = gameManager.Get()) manager->ShowLightUI(batteryPercentage, fadeIn);
}

// Sets the light off whatever it was before, unlike the toggle in Event_FlashlightOn, so put-away
// and reload end with it off in either case.
void FlashlightItem_Old::SwitchOff() {
    isOn = false;
    if (engine::AudioSource* source = audioSource.Get(); source && ClickSound) source->PlayOneShot(ClickSound);
}

// ---- Held-item operations

void FlashlightItem_Old::OnSwitcherSelect() {
    if (Busy() || isSelected) return;
    ShowLightUI(true);
    // Must precede Play, since a clip started on a hidden model stays frozen and would keep Busy()
    // true.
    if (engine::GameObject* model = FlashlightGO.Get()) model->SetActive(true);
    Play(DrawAnim);  // its clip switches the light on through Event_FlashlightOn
    StartRoutine(SelectRoutine());
}

engine::Routine FlashlightItem_Old::SelectRoutine() {
    drawing_ = true;
    co_await engine::WaitWhile([this] { return Playing(); });
    // Set only after playback ends, so reloading is not offered and the HUD slider does not move
    // while the light is being drawn.
    isSelected = true;
    drawing_ = false;
}

void FlashlightItem_Old::OnSwitcherDeselect() {
    // During a reload the hide clip would replace the one ReloadRoutine waits for, so the request
    // is dropped; the caller has to ask again.
    if (Busy() || !isSelected || !ModelShown() || isReloading) return;
    ShowLightUI(false);
    StartRoutine(DeselectRoutine());
}

engine::Routine FlashlightItem_Old::DeselectRoutine() {
    puttingAway_ = true;
    // Needed for the next draw as well: the draw clip's event toggles isOn, so it lights the lamp
    // only if isOn was left false.
    SwitchOff();
    Play(HideAnim);
    co_await engine::WaitWhile([this] { return Playing(); });
    if (engine::GameObject* model = FlashlightGO.Get()) model->SetActive(false);
    isSelected = false;
    puttingAway_ = false;
}

void FlashlightItem_Old::OnSwitcherActivate() {
    ShowLightUI(true);
    if (engine::GameObject* model = FlashlightGO.Get()) model->SetActive(true);
    Play(IdleAnim);
    isSelected = true;
    // No draw clip plays on this path, so no event can be counted on to turn the light on.
    isOn = true;
}

void FlashlightItem_Old::OnSwitcherDeactivate() {
    ShowLightUI(false);
    if (engine::GameObject* model = FlashlightGO.Get()) model->SetActive(false);
    isSelected = false;
    isOn = false;
}

// The block is read only by LightButton; the switcher's own select and deselect calls still work.
void FlashlightItem_Old::OnSwitcherDisable(bool blocked) { isBlocked = blocked; }

// Flips the state, so a clip that raises this event twice ends where it began.
void FlashlightItem_Old::Event_FlashlightOn() {
    isOn = !isOn;
    if (engine::AudioSource* source = audioSource.Get(); source && ClickSound) source->PlayOneShot(ClickSound);
}

void FlashlightItem_Old::Event_Scare() {
    if (!enableExtra) return;
    Play(ScareAnim);
    scare = true;
}

void FlashlightItem_Old::Reload() {
    // Strictly below the limit: with canReloadPercent at 30, a charge of 29 may reload and 30 may
    // not.
    if (!ModelShown() || !(batteryPercentage < canReloadPercent)) return;
    isReloading = true;
    StartRoutine(ReloadRoutine());
}

engine::Routine FlashlightItem_Old::ReloadRoutine() {
    Play(ReloadAnim);
    SwitchOff();
    co_await engine::WaitWhile([this] { return Playing(); });
    // The charge arrives only when the clip is over. An authored charge of 80 refills to 80, not
    // to 100; one above 100 is cut to 100 by Battery().
    batteryPercentage = defaultLightPercentagle;
    isReloading = false;
    noPower = false;  // the light stays off until the next Event_FlashlightOn
}

// ---- Save block

std::map<std::string, FlashlightItem_Old::Value> FlashlightItem_Old::OnSave() {
    // An endless battery has nothing to keep: an empty block stands for none.
    if (InfiniteBattery) return {};
    // Widened to double for the save value; OnLoad narrows it back to float.
    return {{BatteryKey, static_cast<double>(batteryPercentage)}};
}

void FlashlightItem_Old::OnLoad(const nlohmann::ordered_json& token) {
    if (InfiniteBattery) return;
    const auto it = token.is_object() ? token.find(BatteryKey) : token.end();
    // The order of the tests matters: get<double>() throws on a value that is not a number, so the
    // type is checked first. A token that is not an object counts as lacking the key.
    if (it == token.end() || !it->is_number() || !std::isfinite(it->get<double>())) {
        engine::LogError(Tag, "The save block of \"" + gameObject().Path() + "\" has no number \"" + BatteryKey +
                                  "\"; the battery stays at " + std::to_string(batteryPercentage) + ".");
        return;
    }
    // No range check is needed here because Battery() clamps on the next frame: a loaded 140
    // becomes 100 and -5 becomes 0.
    batteryPercentage = static_cast<float>(it->get<double>());
}

// ---- Per frame (drawn or put away)

void FlashlightItem_Old::OnFrame() {
    // The button comes first, so a selection it changes at once already counts in the rest of this
    // frame.
    LightButton();
    CanReload = isSelected && batteryPercentage < canReloadPercent;
    if (scare && !Playing()) scare = false;
    // During a scare or after a power-out the slider keeps the last value it was given.
    if (isSelected && !noPower && !scare)
        if (Systems::Vorlun_GameManager* manager = gameManager.Get()) manager->UpdateSliderValue(0, batteryPercentage);
    if (engine::Light* light = LightObject.Get()) light->SetEnabled(isOn);
    Battery();
}

void FlashlightItem_Old::LightButton() {
    // While input is not initialized, the last reading is kept.
    if (Kestrane::Input::InputHandler::InputIsInitialized())
        ShowFlashlightInput = Kestrane::Input::InputHandler::ReadButton("Light");
    // Looked up until found, so the inventory may appear after this item was created.
    if (!inventory && Systems::Inventory::HasReference()) inventory = Systems::Inventory::Reference;
    Systems::Inventory* items = inventory.Get();
    ItemSwitcher* hands = switcher.Get();
    // The button works only for a flashlight the player owns. Returning here also leaves isPressed
    // as it was.
    if (!items || !hands || !items->CheckItemInventory(FlashlightInventoryID) || isReloading || isBlocked) return;
    if (ShowFlashlightInput && !Busy() && !isPressed) {
        // Each toggle starts a clip, so a held button toggles again once that clip has ended.
        if (isSelected || hands->currentItem == switcherID)
            hands->DeselectItems();
        else
            hands->SelectSwitcherItem(switcherID);
        // Holds off a toggle for the next pass only: with the button held, frame 1 toggles, frame
        // 2 clears this flag, and from then on Busy() alone holds the next toggle back until the
        // clip is done.
        isPressed = true;
    } else if (isPressed) {
        isPressed = false;
    }
}

void FlashlightItem_Old::Battery() {
    // With a life of 200 s, a frame of 0.02 s takes 0.01 off the charge, so 100 last 200 scaled
    // seconds of light.
    if (isOn && !InfiniteBattery) batteryPercentage -= engine::Time::deltaTime() * 100.0f / batteryLifeInSec;
    if (batteryPercentage < 0) {
        batteryPercentage = 0;
        if (!InfiniteBattery) PowerOutTest();
        // Leaves before the easing below, which would otherwise work on the intensity that the
        // power-out has set to 0.
        return;
    }
    batteryPercentage = std::min(batteryPercentage, 100.0f);
    // An endless battery never dims, so the light keeps its authored intensity.
    if (InfiniteBattery) return;
    // Full above 95 %, then 0.05 for each started band of 5 %.
    const float target = batteryPercentage > 95 ? 1.0f : 0.05f * std::ceil(batteryPercentage / 5.0f);
    // A charge of 42 gives 8.4 bands, rounded up to 9, so a target of 0.45. From intensity 1.0, a
    // frame of 0.02 s closes 2 % of the gap of 0.55 and gives 0.989. The cap of 1 makes a frame
    // longer than a second land on the target instead of shooting past it.
    if (engine::Light* light = LightObject.Get())
        light->intensity += (target - light->intensity) * std::min(engine::Time::deltaTime(), 1.0f);
    if (batteryPercentage <= 1) PowerOutTest();
}

void FlashlightItem_Old::PowerOutTest() {
    // A playing clip puts the power-out off to a later frame, and noPower then lets it happen once
    // until ReloadRoutine clears the flag.
    if (Playing() || noPower) return;
    if (engine::Light* light = LightObject.Get()) light->intensity = 0;
    // A clip started on a hidden model stays frozen and would hold off every later draw.
    if (enableExtra && ModelShown()) Play(NoPowerAnim);
    noPower = true;
}

// Members are found by these strings, so a renamed member should keep its old string. The charge's
// save key is a separate constant, BatteryKey.
void FlashlightItem_Old::Reflect(engine::TypeBuilder<FlashlightItem_Old>& type) {
    type.Field("LightObject", &FlashlightItem_Old::LightObject);
    type.Field("audioSource", &FlashlightItem_Old::audioSource);
    type.Field("ClickSound", &FlashlightItem_Old::ClickSound);
    type.Field("InfiniteBattery", &FlashlightItem_Old::InfiniteBattery);
    type.Field("canReloadPercent", &FlashlightItem_Old::canReloadPercent);
    type.Field("FlashlightGO", &FlashlightItem_Old::FlashlightGO);
    type.Field("FlashlightInventoryID", &FlashlightItem_Old::FlashlightInventoryID);
    type.Field("batteryLifeInSec", &FlashlightItem_Old::batteryLifeInSec);
    type.Field("batteryPercentage", &FlashlightItem_Old::batteryPercentage);
    type.Field("DrawAnim", &FlashlightItem_Old::DrawAnim);
    type.Field("DrawSpeed", &FlashlightItem_Old::DrawSpeed);
    type.Field("HideAnim", &FlashlightItem_Old::HideAnim);
    type.Field("HideSpeed", &FlashlightItem_Old::HideSpeed);
    type.Field("ReloadAnim", &FlashlightItem_Old::ReloadAnim);
    type.Field("ReloadSpeed", &FlashlightItem_Old::ReloadSpeed);
    type.Field("IdleAnim", &FlashlightItem_Old::IdleAnim);
    type.Field("enableExtra", &FlashlightItem_Old::enableExtra);
    type.Field("ScareAnim", &FlashlightItem_Old::ScareAnim);
    type.Field("ScareAnimSpeed", &FlashlightItem_Old::ScareAnimSpeed);
    type.Field("NoPowerAnim", &FlashlightItem_Old::NoPowerAnim);
    type.Field("NoPowerAnimSpeed", &FlashlightItem_Old::NoPowerAnimSpeed);
    type.Field("CanReload", &FlashlightItem_Old::CanReload).Hidden();  // the inventory reads it by name
    type.Field("isOn", &FlashlightItem_Old::isOn).Hidden();
    type.Field("isSelected", &FlashlightItem_Old::isSelected).Hidden();
    type.Field("isReloading", &FlashlightItem_Old::isReloading).Hidden();
    type.Field("noPower", &FlashlightItem_Old::noPower).Hidden();
    type.Field("scare", &FlashlightItem_Old::scare).Hidden();
    type.Method("Reload", &FlashlightItem_Old::Reload);  // message sent by the inventory
    type.Method("Event_FlashlightOn", &FlashlightItem_Old::Event_FlashlightOn);  // animation event of the model's clips
    type.Method("Event_Scare", &FlashlightItem_Old::Event_Scare);
}

}  // namespace Vorlun::Player
