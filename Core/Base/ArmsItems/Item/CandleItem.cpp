/*
 * Runs a hand-held candle that is drawn, burns down and is blown out or burns out, timed by
 * waiting on its model's clips. The candle's local y scale is the record of how much is left, and
 * both the inventory value and the saved data come from it. Selecting starts Scale, which burns
 * the candle, and WaitDrawn, which sets isSelected; deselecting stops them and runs BlowOutCandle.
 * Both ways of ending set IsPressed, and OnFrame then hides the model once no clip is playing.
 */
#include "Core/Base/ArmsItems/Item/CandleItem.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Base/UI/Inventory/ItemData.h"
#include "Core/Helpers/Utilities.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Storage/NumberText.h"

#include <cmath>

namespace Vorlun::Player {

namespace {
constexpr const char* Tag = "CandleItem";
}  // namespace

void CandleItem::OnCreate() {
    if (Systems::Inventory::HasReference()) inventory_ = Systems::Inventory::Reference;
    if (engine::GameObject* model = CandleGO.Get())
        animation_ = model->GetComponent<engine::Animation>();
    else
        engine::LogError(Tag, gameObject().Path() + ": no CandleGO; the candle cannot be drawn");
    if (!Candle.Get()) engine::LogError(Tag, gameObject().Path() + ": no Candle; the candle cannot burn down");
}

void CandleItem::OnStart() {
    // isSelected is a reflected field, so a candle can start out in hand; it then goes through the
    // normal draw.
    if (isSelected) OnSwitcherSelect();
}

engine::Animation* CandleItem::Clips() const { return animation_.Get(); }

// Without an animation this is false, so the routines that wait on a clip go straight on.
bool CandleItem::ClipPlaying() const {
    engine::Animation* clips = Clips();
    return clips && clips->isPlaying();
}

void CandleItem::Play(const std::string& clip) const {
    if (engine::Animation* clips = Clips(); clips && !clip.empty()) clips->Play(clip);
}

void CandleItem::ShowFlame(bool show) const {
    if (engine::GameObject* flame = CandleFlame.Get()) flame->SetActive(show);
    if (engine::GameObject* light = CandleLight.Get()) light->SetActive(show);
}

float CandleItem::Height() const {
    engine::GameObject* candle = Candle.Get();
    return candle ? candle->transform().localScale().y : 0.0f;
}

void CandleItem::SetHeight(float height) const {
    engine::GameObject* candle = Candle.Get();
    if (!candle) return;
    engine::Vector3 scale = candle->transform().localScale();
    scale.y = height;
    candle->transform().SetLocalScale(scale);
}

void CandleItem::OnSwitcherSelect() {
    // A clip still running refuses the draw, so it cannot cut into a candle being put away.
    if (ClipPlaying()) return;
    if (engine::GameObject* model = CandleGO.Get()) model->SetActive(true);
    Play(DrawAnimation);
    ShowFlame(true);
    if (candleReduction) StartRoutine(Scale());
    // Kept so that Scale can stop this one routine without stopping itself.
    drawRoutine_ = StartRoutine(WaitDrawn());
}

// isSelected waits for the end of the draw clip; during a draw from the switcher,
// OnSwitcherDeselect does nothing.
engine::Routine CandleItem::WaitDrawn() {
    co_await engine::WaitWhile([this] { return ClipPlaying(); });
    isSelected = true;
}

void CandleItem::OnSwitcherDeselect() {
    engine::GameObject* model = CandleGO.Get();
    // Only a visible, selected candle with no clip running can be blown out. Repeated calls do
    // nothing, first because the blow-out clip plays and then because isSelected is false.
    if (!model || !model->activeSelf() || ClipPlaying() || !isSelected) return;
    // Ends the burning, and has to come before BlowOutCandle is started or it would stop that too.
    StopAllRoutines();
    IsPressed = true;
    StartRoutine(BlowOutCandle());
}

engine::Routine CandleItem::BlowOutCandle() {
    Play(BlowOutAnimation);
    co_await engine::WaitWhile([this] { return ClipPlaying(); });
    isSelected = false;
    IsPressed = true;
}

void CandleItem::BlowOut_Event() {
    if (BlowOut) {
        engine::Camera* camera = Kestrane::Utility::Utilities::MainPlayerCamera();
        // Plays at the player's camera when there is one, otherwise at this object.
        const engine::Vector3 at = camera ? camera->transform().position() : transform().position();
        engine::AudioSource::PlayClipAtPoint(BlowOut, at, BlowOutVolume);
    }
    ShowFlame(false);
    Systems::Inventory* inventory = inventory_.Get();
    // The stub is kept only if it is taller than scaleKeepCandle, which is compared with the raw y
    // scale and not with the percentage, and only if the inventory has room. Its remaining
    // percentage goes along as "Value".
    if (blowOutKeepCandle && Height() > scaleKeepCandle && inventory && inventory->CheckInventorySpace()) {
        auto data = std::make_shared<UI::ItemData>(
            std::vector<std::pair<std::string, nlohmann::ordered_json>>{{"Value", OnGetValue()}});
        inventory->AddItem(InventoryID, 1, std::move(data), false);
    }
}

engine::Routine CandleItem::Scale() {
    // A lost Candle also ends the loop and is handled as burnt out.
    while (Candle.Get() && Height() >= minScale) {
        const float height = Height();
        // Burns off a share of the present height, so the candle shrinks more slowly as it gets
        // shorter: at height 1, rate 0.1 and a 0.02 second frame it drops to 0.998. Since the
        // height only nears 0, minScale has to be above 0 for the candle to burn out.
        SetHeight(height - height * engine::Time::deltaTime() * reductionRate);
        co_await engine::NextFrame();
    }
    ShowFlame(false);
    // Burnt out: no longer lit, so the put-away the switcher repeats until the model hides cannot
    // blow it out and hand the stub back once the hide clip has ended, even when it burnt out
    // before its draw clip was over.
    StopRoutine(drawRoutine_);
    isSelected = false;
    co_await engine::WaitForSeconds(1);
    Play(HideAnimation);
    if (ItemSwitcher* switcher = GetItemSwitcher()) switcher->DeselectItems();
    co_await engine::WaitWhile([this] { return ClipPlaying(); });
    IsPressed = true;
}

// Puts the candle in hand at once, with the idle clip in place of the draw, so isSelected is set
// here without WaitDrawn.
void CandleItem::OnSwitcherActivate() {
    isSelected = true;
    if (engine::GameObject* model = CandleGO.Get()) model->SetActive(true);
    ShowFlame(true);
    Play(IdleAnimation);
    if (candleReduction) StartRoutine(Scale());
}

void CandleItem::OnSwitcherDeactivate() {
    // Comes first because stopping the clips below would end WaitDrawn's wait, and it would then
    // set isSelected again on a hidden candle.
    StopAllRoutines();
    // A clip left playing would freeze with the hidden model and refuse every later draw.
    if (engine::Animation* clips = Clips()) clips->Stop();
    isSelected = false;
    ShowFlame(false);
    if (engine::GameObject* model = CandleGO.Get()) model->SetActive(false);
}

void CandleItem::OnFrame() {
    // Holds the hiding back until the blow-out or hide clip has been seen to its end.
    if (IsPressed && !ClipPlaying()) {
        if (engine::GameObject* model = CandleGO.Get()) model->SetActive(false);
        IsPressed = false;
    }
    engine::GameObject* flame = CandleFlame.Get();
    engine::GameObject* wick = FlamePosition.Get();
    // Repeated each frame because burning and the clips can move the wick.
    if (flame && wick) flame->transform().SetPosition(wick->transform().position());
}

// Gives the height as a percentage of the way from minScale to maxScale: with 0.25 and 1, a height
// of 0.625 gives 50. It is not clamped, so a candle whose last step took it just under minScale
// gives slightly less than 0.
std::string CandleItem::OnGetValue() {
    const float range = maxScale - minScale;
    // Equal scales would divide by zero, and the second test also catches NaN and infinite ones.
    if (!(range != 0) || !std::isfinite(range)) {
        engine::LogError(Tag, gameObject().Path() + ": maxScale and minScale must differ (both " +
                                  engine::NumberText::Format(maxScale) + "); the candle's value is 0");
        return "0";
    }
    return engine::NumberText::Format((Height() - minScale) * 100 / range);
}

void CandleItem::OnSetValue(const std::string& value) {
    const float range = maxScale - minScale;
    if (!(range != 0) || !std::isfinite(range)) {
        engine::LogError(Tag, gameObject().Path() + ": maxScale and minScale must differ (both " +
                                  engine::NumberText::Format(maxScale) + "); the height is kept");
        return;
    }
    const std::optional<float> percent = engine::NumberText::ParseFloat(value);
    if (!percent || !std::isfinite(*percent)) {
        engine::LogError(Tag, gameObject().Path() + ": the candle's value \"" + value +
                                  "\" is not a number; the height is kept");
        return;
    }
    // The inverse of OnGetValue: with scales 0.25 and 1, a value of 50 gives 0.625. Values outside
    // 0 to 100 are not clamped.
    SetHeight(minScale + *percent * range / 100);
}

std::map<std::string, CandleItem::Value> CandleItem::OnSave() {
    // Saves the raw height instead of the percentage, so loading does not depend on maxScale and
    // minScale.
    return {{"candleScale", static_cast<double>(Height())}};
}

void CandleItem::OnLoad(const nlohmann::ordered_json& token) {
    // A token that is not an object is treated like one without the key, and the test below
    // rejects both.
    auto it = token.is_object() ? token.find("candleScale") : token.end();
    if (it == token.end() || !it->is_number() || !std::isfinite(it->get<double>())) {
        engine::LogError(Tag, gameObject().Path() + ": the saved candle needs the number candleScale; the height is kept");
        return;
    }
    SetHeight(static_cast<float>(it->get<double>()));
}

void CandleItem::Reflect(engine::TypeBuilder<CandleItem>& type) {
    type.Field("Candle", &CandleItem::Candle);
    type.Field("CandleFlame", &CandleItem::CandleFlame);
    type.Field("CandleLight", &CandleItem::CandleLight);
    type.Field("FlamePosition", &CandleItem::FlamePosition);
    type.Field("CandleGO", &CandleItem::CandleGO);
    type.Field("BlowOut", &CandleItem::BlowOut);
    type.Field("InventoryID", &CandleItem::InventoryID);
    type.Field("blowOutKeepCandle", &CandleItem::blowOutKeepCandle);
    type.Field("scaleKeepCandle", &CandleItem::scaleKeepCandle);
    type.Field("DrawAnimation", &CandleItem::DrawAnimation);
    type.Field("HideAnimation", &CandleItem::HideAnimation);
    type.Field("BlowOutAnimation", &CandleItem::BlowOutAnimation);
    type.Field("IdleAnimation", &CandleItem::IdleAnimation);
    type.Field("candleReduction", &CandleItem::candleReduction);
    type.Field("reductionRate", &CandleItem::reductionRate);
    type.Field("maxScale", &CandleItem::maxScale);
    type.Field("minScale", &CandleItem::minScale);
    type.Field("isSelected", &CandleItem::isSelected);
    type.Method("BlowOut_Event", &CandleItem::BlowOut_Event);  // an event of the blow-out clip
}

}  // namespace Vorlun::Player
