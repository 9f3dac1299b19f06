/*
 * Keeps a list of shakes and writes their sum to the camera's local transform. The Shake,
 * ShakeOnce and StartShake calls append to the list; OnFrame steps the entries, drops finished
 * ones and adds the rest offsets, so the transform is rebuilt each frame and never drifts.
 * OnCreate has to run first: it enters the shaker in the name registry that GetInstance searches
 * and finds the animation that OnFrame pauses. The registry is shared by all shakers.
 */
#include "Core/Base/Player/Camera/CameraShake/CameraShaker.h"

#include "Core/Base/Player/Camera/CameraShake/CameraUtilities.h"
#include "Core/Base/Player/Controller/PlayerController.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Input/InputSystem.h"

#include <map>

namespace Vorlun::Player {

namespace {
constexpr const char* Tag = "CameraShaker";

// Process-wide: object name to shaker. Entries leave with their shaker.
std::map<std::string, engine::Ref<CameraShaker>>& Registry() {
    static std::map<std::string, engine::Ref<CameraShaker>> registry;
    // The flag is set before the hook is added, so the hook's own calls to Registry do not add
    // another one.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::RegisterResetHook([] {
            Registry().clear();
            CameraShaker::Instance = nullptr;
        });
    }
    return registry;
}
}  // namespace

CameraShaker::Shake_t CameraShaker::Shake(Shake_t shake) {
    // OnFrame dereferences each entry unchecked, so a null must not get into the list.
    if (!shake) return shake;
    cameraShakeInstances.push_back(shake);
    return shake;
}

CameraShaker::Shake_t CameraShaker::ShakeOnce(float magnitude_, float roughness_, float fadeIn, float fadeOut) {
    return ShakeOnce(magnitude_, roughness_, fadeIn, fadeOut, MaxPositionShake, MaxRotationShake);
}

CameraShaker::Shake_t CameraShaker::ShakeOnce(float magnitude_, float roughness_, float fadeIn, float fadeOut,
                                              engine::Vector3 posInfluence, engine::Vector3 rotInfluence) {
    auto shake = std::make_shared<CameraShakeInstance>(magnitude_, roughness_, fadeIn, fadeOut);
    shake->PositionInfluence = posInfluence;
    shake->RotationInfluence = rotInfluence;
    return Shake(shake);
}

CameraShaker::Shake_t CameraShaker::StartShake(float magnitude_, float roughness_, float fadeIn) {
    return StartShake(magnitude_, roughness_, fadeIn, MaxPositionShake, MaxRotationShake);
}

CameraShaker::Shake_t CameraShaker::StartShake(float magnitude_, float roughness_, float fadeIn,
                                               engine::Vector3 posInfluence, engine::Vector3 rotInfluence) {
    auto shake = std::make_shared<CameraShakeInstance>(magnitude_, roughness_);
    shake->PositionInfluence = posInfluence;
    shake->RotationInfluence = rotInfluence;
    // The two-argument constructor sets no fade-out, so the shake holds once it has risen. A
    // fadeIn of 0 gives full strength at once.
    shake->StartFadeIn(fadeIn);
    return Shake(shake);
}

CameraShaker::Shake_t CameraShaker::Shake() { return ShakeOnce(magnitude, roughness, startTime, durationTime); }

CameraShaker* CameraShaker::GetInstance(const std::string& name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    if (it != registry.end())
        if (CameraShaker* shaker = it->second.Get()) return shaker;
    engine::LogError(Tag, "CameraShake " + name + " not found!");
    return nullptr;
}

void CameraShaker::OnCreate() {
    // Set before the name check, so a shaker whose name is refused still becomes Instance.
    Instance = this;
    auto& registry = Registry();
    const std::string& key = gameObject().name();
    auto it = registry.find(key);
    // A stale entry does not block the name; it is overwritten below. A refused shaker returns
    // before registeredName_ and CamAnimations are set, so it leaves the registry alone in
    // OnDestroy and the head-bob alone in OnFrame.
    if (it != registry.end() && it->second.IsValid()) {
        engine::LogError(Tag, "A CameraShaker named " + key + " already exists; names must be unique.");
        return;
    }
    registry[key] = this;
    registeredName_ = key;
    CamAnimations = gameObject().GetComponent<engine::Animation>();
}

void CameraShaker::OnDestroy() {
    if (registeredName_.empty()) return;
    auto& registry = Registry();
    auto it = registry.find(registeredName_);
    // Erases only its own entry or a dead one, so a live shaker that now holds the name can still
    // be found.
    if (it != registry.end() && (it->second.Get() == this || !it->second.IsValid())) registry.erase(it);
}

void CameraShaker::OnFrame() {
    posAddShake = rotAddShake = engine::Vector3();

    if (debugShake) {
        if (engine::Input().GetMouseButton(0) && !pressed) {
            Shake();
            pressed = true;
        } else {
            pressed = false;
        }
    }

    // The index moves on only when the entry stays, since an erase slides the next shake into
    // place i.
    for (size_t i = 0; i < cameraShakeInstances.size();) {
        CameraShakeInstance& shake = *cameraShakeInstances[i];
        // Checked before stepping, so a shake that reaches 0 in this frame is dropped in the next.
        // With DeleteOnInactive off it stays listed, still counts in IsShaking, and moves again if
        // its holder calls StartFadeIn.
        if (!shake.IsShaking()) {
            if (shake.DeleteOnInactive) {
                cameraShakeInstances.erase(cameraShakeInstances.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
            continue;
        }
        // Two steps a frame: the fades run at twice their nominal speed.
        posAddShake += Tools::CameraUtilities::MultiplyVectors(shake.UpdateShake(), shake.PositionInfluence);
        // The rotation takes the second step, so it reads the noise at a later point than the
        // position does. A nominal fade of 2 seconds takes 1.
        rotAddShake += Tools::CameraUtilities::MultiplyVectors(shake.UpdateShake(), shake.RotationInfluence);
        ++i;
    }

    transform().SetLocalPosition(posAddShake + ResetPositionOffset);
    transform().SetLocalEulerAngles(rotAddShake + ResetRotationOffset);

    if (engine::Animation* bob = CamAnimations.Get()) {
        PlayerController* controller = PlayerController::HasReference() ? PlayerController::Instance() : nullptr;
        if (!controller && !reportedNoController_) {
            reportedNoController_ = true;
            engine::LogError(Tag, "No PlayerController in the scene; the head-bob is not told about shakes.");
        }
        // Reads the list after the removals above, so the head-bob is enabled again in the same
        // frame that the last shake is erased.
        if (IsShaking()) {
            if (controller) controller->shakeCamera = true;
            bob->Stop();
        } else {
            transform().SetLocalPosition(ResetPositionOffset);
            transform().SetLocalEulerAngles(ResetRotationOffset);
            if (controller) controller->shakeCamera = false;
        }
        bob->SetEnabled(!IsShaking());
    }
}

void CameraShaker::Reflect(engine::TypeBuilder<CameraShaker>& type) {
    type.Field("debugShake", &CameraShaker::debugShake);
    type.Field("magnitude", &CameraShaker::magnitude);
    type.Field("roughness", &CameraShaker::roughness);
    type.Field("startTime", &CameraShaker::startTime);
    type.Field("durationTime", &CameraShaker::durationTime);
    type.Field("MaxPositionShake", &CameraShaker::MaxPositionShake);
    type.Field("MaxRotationShake", &CameraShaker::MaxRotationShake);
    type.Field("ResetPositionOffset", &CameraShaker::ResetPositionOffset);
    type.Field("ResetRotationOffset", &CameraShaker::ResetRotationOffset);
}

}  // namespace Vorlun::Player
