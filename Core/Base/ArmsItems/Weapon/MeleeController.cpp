/*
 * Runs a held melee weapon from draw through swing to put-away. The switcher callbacks start the
 * draw and hide clips, and a routine kept in drawOrHide_ waits for the clip to end before it
 * changes isSelected or the model. OnFrame turns the attack input into a swing only when the
 * weapon is drawn, unobstructed and idle. A swing picks its target at once from the centre of the
 * view, while damage, push and surface mark follow after a delay in Hit. Missing scene references
 * are logged once and the part that needs them is skipped.
 */
#include "Core/Base/ArmsItems/Weapon/MeleeController.h"

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Player/Camera/StabilizeKickback.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/DamageBehaviour.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Helpers/Utilities.h"
#include "Core/Scriptables/SurfaceDetails.h"
#include "Core/Scriptables/SurfaceDetailsScriptable.h"
#include "Root/Common/TransformHelper.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Random.h"
#include "Engine/Math/Ray.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/Terrain.h"
#include "Engine/Rendering/Camera.h"

#include <algorithm>
#include <cmath>

namespace Vorlun::Player {

namespace {
constexpr const char* Tag = "MeleeController";
using Kestrane::Input::InputHandler;
}  // namespace

// Remembers the key, not the text. A missing audio source, for example, is noticed at each sound
// but logged once per component.
void MeleeController::ReportOnce(const std::string& key, const std::string& text) {
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(key);
    engine::LogError(Tag, text);
}

// ---- References

void MeleeController::OnCreate() { FindReferences(); }

// Looks up only what is still empty, which lets OnFrame call it every frame. The manager is
// searched from the top of the rig, the player by its tag among the ancestors, and the clip player
// on the model.
void MeleeController::FindReferences() {
    if (!scriptManager) {
        engine::GameObject* top = &gameObject();
        while (top->parent()) top = top->parent();
        scriptManager = top->GetComponentInChildren<Systems::ScriptManager>(true);
    }
    if (!playerControl)
        if (engine::Transform* player = Root::Common::Helpers::TransformHelper::GetParentWithTag("Player", transform()))
            playerControl = player->gameObject().GetComponent<PlayerController>();
    if (!anim)
        if (engine::GameObject* model = MeleeGO.Get()) anim = model->GetComponent<engine::Animation>();
}

void MeleeController::OnStart() {
    FindReferences();
    if (!Inventory && Systems::Inventory::HasReference()) Inventory = Systems::Inventory::Instance();
    if (!cam)
        if (Systems::ScriptManager* rig = scriptManager.Get()) cam = rig->MainCamera;

    if (!scriptManager)
        ReportOnce("rig", "no ScriptManager on the player rig of \"" + gameObject().Path() + "\"; the weapon never swings");
    if (!MeleeGO)
        ReportOnce("model", "MeleeGO is not set on \"" + gameObject().Path() + "\"; the weapon has no model to animate");
    else if (!anim)
        ReportOnce("model", "no Animation on the model of \"" + gameObject().Path() + "\"; the weapon never swings");

    if (engine::Animation* a = anim.Get()) {
        const std::pair<const std::string*, float> clips[] = {
            {&DrawAnim, DrawSpeed}, {&HideAnim, HideSpeed}, {&AttackAnim, AttackSpeed}};
        // Speeds are copied into the clip states once, here, so changing a speed field later has
        // no effect on its clip. An empty name or an unknown clip is skipped.
        for (const auto& [name, speed] : clips)
            if (!name->empty())
                if (engine::AnimationState* state = a->GetState(*name)) state->speed = speed;
    }
}

// ---- Helpers

bool MeleeController::ClipPlaying() const {
    engine::Animation* a = anim.Get();
    // True for any clip, whichever it is, so draw, hide and attack exclude one another. Without an
    // Animation it is false, and Draw and Hide then finish without waiting for a clip.
    return a && a->isPlaying();
}

bool MeleeController::ControlUnlocked() const {
    Systems::ScriptManager* rig = scriptManager.Get();
    // A missing ScriptManager counts as locked, so the weapon cannot swing without one.
    return rig && rig->ScriptGlobalState;
}

void MeleeController::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    // A sound left unset is a valid choice and stays silent without a report; only a missing
    // source is reported.
    if (!clip) return;
    engine::AudioSource* source = audioSource.Get();
    if (!source) {
        ReportOnce("audio", "audioSource is not set on \"" + gameObject().Path() + "\"; its sounds are not played");
        return;
    }
    source->volume = volume;
    // Draw, hide and sway sounds share this one source, so each new sound replaces the clip of the
    // one before.
    source->clip = clip;
    source->Play();
}

void MeleeController::PlayClip(const std::string& name) {
    if (name.empty()) return;
    if (engine::Animation* a = anim.Get()) a->Play(name);
}

// ---- Held-item operations

void MeleeController::OnSwitcherSelect() {
    // During the draw isSelected is still false and the playing clip turns away a second request;
    // during the hide isSelected is still true and does the same.
    if (ClipPlaying() || isSelected) return;
    // The model goes active before its clip starts, because the clip player does not advance on an
    // inactive model.
    if (engine::GameObject* model = MeleeGO.Get()) model->SetActive(true);
    PlayClip(DrawAnim);
    PlaySound(DrawSound, DrawVolume);
    StopRoutine(drawOrHide_);
    drawOrHide_ = StartRoutine(Draw());
}

engine::Routine MeleeController::Draw() {
    co_await engine::WaitWhile([this] { return ClipPlaying(); });
    drawOrHide_ = {};
    // Set only when the draw clip has ended; until then OnFrame allows no swing and
    // OnSwitcherDeselect refuses to hide.
    isSelected = true;
}

// A put-away during a swing or the draw is ignored; the switcher asks again every frame until the
// model hides. One asked while hiding is ignored too: between the end of the hide clip and the
// hide's own wait noticing it, it would start the hide over, for good.
void MeleeController::OnSwitcherDeselect() {
    if (ClipPlaying() || !isSelected || isHideAnim) return;
    // Also keeps OnFrame from starting a swing in the gap between the end of the hide clip and
    // Hide resuming.
    isHideAnim = true;
    PlayClip(HideAnim);
    PlaySound(HideSound, HideVolume);
    StopRoutine(drawOrHide_);
    drawOrHide_ = StartRoutine(Hide());
}

engine::Routine MeleeController::Hide() {
    co_await engine::WaitWhile([this] { return ClipPlaying(); });
    drawOrHide_ = {};
    if (engine::GameObject* model = MeleeGO.Get()) model->SetActive(false);
    isHideAnim = false;
    // Cleared after the model is off, so a new draw is accepted only once the hide is complete.
    isSelected = false;
}

void MeleeController::OnSwitcherActivate() {
    // A hide still waiting would otherwise switch the model off again after this call has shown
    // it.
    StopRoutine(drawOrHide_);
    drawOrHide_ = {};
    isHideAnim = false;
    if (engine::GameObject* model = MeleeGO.Get()) model->SetActive(true);
    isSelected = true;
}

// The clip player on a deactivated model freezes rather than stops; a clip left "playing" there
// would refuse every later draw, so the clips stop with the model.
void MeleeController::OnSwitcherDeactivate() {
    // A draw still waiting would otherwise set isSelected on a weapon whose model is hidden.
    StopRoutine(drawOrHide_);
    drawOrHide_ = {};
    isHideAnim = false;
    isSelected = false;
    if (engine::Animation* a = anim.Get()) a->Stop();
    if (engine::GameObject* model = MeleeGO.Get()) model->SetActive(false);
}

// ---- Per frame

void MeleeController::OnFrame() {
    FindReferences();
    const bool unlocked = ControlUnlocked();
    if (!unlocked) {
        // The wait restarts on every locked frame, so it counts only time since the lock lifted.
        // If InputWaitSeconds were 0.1, frames of 0.04 s would leave 0.06, then 0.02, then -0.02,
        // and the third unlocked frame would read the button again.
        waitTime = InputWaitSeconds;
        inputWait = true;
    } else if (inputWait) {
        waitTime -= engine::Time::deltaTime();
        if (waitTime <= 0) inputWait = false;
    }

    if (inputWait)
        AttackKey = false;  // a press held from before the lock must not swing once it lifts
    else if (InputHandler::HasReference() && InputHandler::InputIsInitialized())
        AttackKey = InputHandler::ReadButton("Fire", "Default");

    Systems::Inventory* inventory = Inventory.Get();
    if (!inventory || !inventory->CheckItemInventory(MeleeItemID)) return;
    if (!unlocked || !isSelected || wallHit || isBlocked || isHideAnim || !AttackKey) return;
    // A clip in progress blocks the next swing, so the length of the attack clip sets the shortest
    // time between swings.
    if (!anim || ClipPlaying()) return;
    Swing();
}

void MeleeController::Swing() {
    PlaySound(SwaySound, SwayVolume);
    PlayClip(AttackAnim);
    // Sound, clip and sway come before the ray, so a swing that meets nothing still looks and
    // sounds like one.
    StartRoutine(Sway());

    engine::Camera* camera = cam.Get();
    if (!camera) {
        ReportOnce("camera", "no main camera on the player rig of \"" + gameObject().Path() + "\"; swings hit nothing");
        return;
    }
    // Viewport coordinates of 0.5 and 0.5 are the middle of the screen, so the strike goes where
    // the player looks and not where the model's blade is.
    const engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
    const auto hit = engine::Physics::Raycast(ray.origin, ray.direction, HitDistance, HitLayer);
    if (!hit || !hit->collider) return;
    // The point, normal and direction are saved with the collider because the camera may have
    // turned by the time Hit uses them.
    StartRoutine(Hit(PendingHit{hit->collider, hit->point, hit->normal, ray.direction}));
}

// Both pivots turn toward one target taken from the base pivot; they ease back by themselves.
engine::Routine MeleeController::Sway() {
    PlayerController* player = playerControl.Get();
    StabilizeKickback* base = player ? player->baseKickback.Get() : nullptr;
    StabilizeKickback* weapon = player ? player->weaponKickback.Get() : nullptr;
    if (!base || !weapon) {
        ReportOnce("kickback", "the player's kickback pivots are not set; swings do not sway the view");
        co_return;
    }
    // Either pivot may be destroyed while the routine sleeps between frames, so each step looks it
    // up again instead of keeping the raw pointer.
    const engine::Ref<StabilizeKickback> baseRef(base);
    const engine::Ref<StabilizeKickback> weaponRef(weapon);
    const engine::Quaternion s = base->transform().localRotation();
    const engine::Quaternion sw = weapon->transform().localRotation();
    // The kick is added to the base pivot's present rotation, and both pivots end at this same
    // rotation even if they began apart.
    const engine::Quaternion e = s * engine::Quaternion::Euler(SwayKickback);
    // A sway time of 0 reaches the target on the first step, also at time scale 0.
    const float seconds = SwaySpeed;
    // The negated test also catches NaN. An infinite time would add 0 per frame and never finish,
    // so it is treated as instant too.
    const bool instant = !(seconds > 0) || !std::isfinite(seconds);
    float t = 0;
    for (;;) {
        // SwaySpeed is a duration in seconds, not a rate: at 0.2 with frames of 0.05 s, t goes
        // 0.25, 0.5, 0.75, 1 and the turn takes four steps. A long frame can carry t past 1, hence
        // the clamp below.
        t = instant ? 1.0f : t + engine::Time::deltaTime() / seconds;
        const float k = engine::Mathf::Clamp01(t);
        if (StabilizeKickback* b = baseRef.Get()) b->transform().SetLocalRotation(engine::Quaternion::Slerp(s, e, k));
        if (StabilizeKickback* w = weaponRef.Get()) w->transform().SetLocalRotation(engine::Quaternion::Slerp(sw, e, k));
        co_await engine::NextFrame{};
        if (t >= 1) co_return;
    }
}

// ---- The strike

int MeleeController::RollDamage() const {
    // An empty or reversed range gives its lower bound.
    if (AttackDamage.y <= AttackDamage.x) return AttackDamage.x;
    return engine::GlobalRandom().Range(AttackDamage.x, AttackDamage.y);
}

// Up to the first object with a damage receiver: a ragdoll's bones each carry one and forward to
// the body, so going further would hurt the body once per bone above the struck one.
void MeleeController::Damage(engine::GameObject& struck, int amount) const {
    // The chain is gathered before any message goes out, since a receiver may destroy or re-parent
    // objects and upset the climb.
    std::vector<engine::Ref<engine::GameObject>> chain;
    for (engine::GameObject* o = &struck; o; o = o->parent()) {
        chain.emplace_back(o);
        // If a hand without a receiver hangs under an arm that has one, hand and arm get the
        // message and the body above does not. With no receiver anywhere, every object up to the
        // root gets it.
        if (o->GetComponent<Systems::DamageBehaviour>()) break;
    }
    for (const auto& ref : chain)
        if (engine::GameObject* o = ref.Get()) o->SendMessage("ApplyDamage", amount);
}

// Null means no mark and no sound. A found entry can point straight into the database's own list,
// so use it at once rather than keep it.
const Systems::SurfaceDetails* MeleeController::SurfaceAt(engine::GameObject& struck, engine::Vector3 point) {
    const Systems::SurfaceDetailsScriptable* database = surfaceDetails.get();
    if (!database) {
        ReportOnce("surfaces", "surfaceDetails is not set on \"" + gameObject().Path() + "\"; hits leave no mark or sound");
        return nullptr;
    }
    const Systems::SurfaceDetails* surface = nullptr;
    // One terrain can hold several surfaces, so its lookup needs the struck point; other objects
    // are looked up by surfaceID.
    if (const auto* terrain = struck.GetComponent<engine::Terrain>())
        surface = database->GetTerrainSurfaceDetails(*terrain, point);
    else
        surface = database->GetSurfaceDetails(struck, surfaceID);
    if (surface) return surface;
    // The fallback index is checked against the list first: with 5 entries, 0 to 4 are accepted,
    // while -1 and 5 are reported and give null.
    if (defaultSurfaceID >= 0 && defaultSurfaceID < static_cast<int>(database->surfaceDetails.size()))
        return &database->surfaceDetails[static_cast<size_t>(defaultSurfaceID)];
    ReportOnce("defaultSurface", "defaultSurfaceID " + std::to_string(defaultSurfaceID) + " of \"" + gameObject().Path() +
                                     "\" is not an entry of the surface database; unknown surfaces get no mark or sound");
    return nullptr;
}

void MeleeController::MarkOrSound(const PendingHit& hit, engine::GameObject& struck,
                                  const Systems::SurfaceDetails& surface) {
    const float volume = surface.ImpactProperties.ImpactVolume;
    const auto* item = struck.GetComponent<Systems::InteractiveItem>();
    // Objects that can be examined get no mark on them, only the impact sound.
    const bool examinable = item && item->examineType != Systems::InteractiveItem::ExamineType::None;
    if (!examinable && surface.HasMeleemarks() && surface.SurfaceProperties.AllowImpactMark) {
        engine::GameObject* mark = engine::SceneLoader::InstantiateTemplate(surface.Meleemark());
        if (!mark) return;  // the loader names the missing template
        engine::Transform& t = mark->transform();
        t.SetPosition(hit.point);
        // Turns the mark's up axis onto the surface normal so that it lies flat against what was
        // hit.
        t.SetRotation(engine::Quaternion::FromToRotation(engine::Vector3::Up(), hit.normal));
        // As a child of the struck object, the mark moves along with it and does not stay behind
        // in the air.
        mark->SetParent(&struck, true);
        // This turn is about the normal through the hit point, so it changes only which way the
        // mark faces, not its place or its tilt. Without a camera it is left out.
        if (engine::Camera* camera = cam.Get())
            t.RotateAround(hit.point, hit.normal,
                           static_cast<float>(Kestrane::Utility::Utilities::RealSignedAngle(t, camera->transform().position())));
        // With a mark the sound comes from the mark's own source, and a template without one stays
        // silent. Otherwise it plays at the struck object's position, not at the hit point.
        if (surface.HasMeleeImpacts())
            if (auto* source = mark->GetComponent<engine::AudioSource>()) source->PlayOneShot(surface.MeleeImpact(), volume);
    } else if (surface.HasMeleeImpacts()) {
        engine::AudioSource::PlayClipAtPoint(surface.MeleeImpact(), struck.transform().position(), volume);
    }
}

// The target is the one taken at the swing, wherever it is now; one destroyed meanwhile is skipped.
engine::Routine MeleeController::Hit(PendingHit hit) {
    co_await engine::WaitForSeconds(HitWaitDelay);
    engine::Collider* collider = hit.collider.Get();
    if (!collider) co_return;
    // Held separately from the collider so the object can still be found for the surface lookup
    // after the damage messages.
    const engine::Ref<engine::GameObject> struckRef(&collider->gameObject());

    // Damage first: it must not hang on the surface look-up below.
    Damage(collider->gameObject(), RollDamage());

    // The damage may have destroyed the collider, so the earlier pointer must not be used again.
    collider = hit.collider.Get();
    if (!collider) co_return;
    // The push follows the view direction at the moment of the swing and acts at the struck point,
    // so an off-centre hit also spins the body. Objects without a rigid body are not pushed.
    if (engine::Rigidbody* body = collider->attachedRigidbody())
        body->AddForceAtPosition(hit.direction * (HitForce * HitForceScale), hit.point);

    engine::GameObject* struck = struckRef.Get();
    if (!struck) co_return;
    if (const Systems::SurfaceDetails* surface = SurfaceAt(*struck, hit.point)) MarkOrSound(hit, *struck, *surface);
}

// ---- Registration

void MeleeController::DamageRange::Reflect(engine::TypeBuilder<DamageRange>& type) {
    // RollDamage reads x as the lower bound and y as the upper one.
    type.Field("x", &DamageRange::x);
    type.Field("y", &DamageRange::y);
}

void MeleeController::Reflect(engine::TypeBuilder<MeleeController>& type) {
    type.Field("scriptManager", &MeleeController::scriptManager);
    type.Field("playerControl", &MeleeController::playerControl);
    type.Field("Inventory", &MeleeController::Inventory);
    type.Field("anim", &MeleeController::anim);
    type.Field("cam", &MeleeController::cam);
    type.Field("MeleeItemID", &MeleeController::MeleeItemID);
    type.Field("surfaceID", &MeleeController::surfaceID);
    type.Field("surfaceDetails", &MeleeController::surfaceDetails);
    type.Field("defaultSurfaceID", &MeleeController::defaultSurfaceID);
    type.Field("HitLayer", &MeleeController::HitLayer);
    type.Field("HitDistance", &MeleeController::HitDistance).Range(0, 1000);
    type.Field("HitForce", &MeleeController::HitForce);
    type.Field("HitWaitDelay", &MeleeController::HitWaitDelay).Range(0, 60);
    type.Field("AttackDamage", &MeleeController::AttackDamage);
    type.Field("SwayKickback", &MeleeController::SwayKickback);
    // Zero is within this range, and Sway then reaches its target in a single step.
    type.Field("SwaySpeed", &MeleeController::SwaySpeed).Range(0, 60);
    type.Field("MeleeGO", &MeleeController::MeleeGO);
    type.Field("DrawAnim", &MeleeController::DrawAnim);
    type.Field("DrawSpeed", &MeleeController::DrawSpeed);
    type.Field("HideAnim", &MeleeController::HideAnim);
    type.Field("HideSpeed", &MeleeController::HideSpeed);
    type.Field("AttackAnim", &MeleeController::AttackAnim);
    type.Field("AttackSpeed", &MeleeController::AttackSpeed);
    type.Field("audioSource", &MeleeController::audioSource);
    type.Field("DrawSound", &MeleeController::DrawSound);
    type.Field("DrawVolume", &MeleeController::DrawVolume).Range(0, 1);
    type.Field("HideSound", &MeleeController::HideSound);
    type.Field("HideVolume", &MeleeController::HideVolume).Range(0, 1);
    type.Field("SwaySound", &MeleeController::SwaySound);
    type.Field("SwayVolume", &MeleeController::SwayVolume).Range(0, 1);
    // The hidden fields from here on are run-time state, not settings.
    type.Field("AttackKey", &MeleeController::AttackKey).Hidden();
    type.Field("isHideAnim", &MeleeController::isHideAnim).Hidden();
    type.Field("isSelected", &MeleeController::isSelected).Hidden();
    type.Field("isBlocked", &MeleeController::isBlocked).Hidden();
    type.Field("wallHit", &MeleeController::wallHit).Hidden();
    type.Field("inputWait", &MeleeController::inputWait).Hidden();
    type.Field("waitTime", &MeleeController::waitTime).Hidden();
}

}  // namespace Vorlun::Player
