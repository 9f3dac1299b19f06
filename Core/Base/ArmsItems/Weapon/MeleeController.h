#pragma once

#include "Core/Base/ArmsItems/SwitcherBehaviour.h"
#include "Core/Scriptables/SurfaceID.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animation;
class AudioClip;
class AudioSource;
class Camera;
class Collider;
class GameObject;
}  // namespace engine

namespace Vorlun::Systems {
class Inventory;
class ScriptManager;
class SurfaceDetails;
class SurfaceDetailsScriptable;
}  // namespace Vorlun::Systems

namespace Vorlun::Player {

class PlayerController;

// A melee weapon in the hands (the crowbar). Plays legacy clips on its model to draw, hide and
// swing; a swing sways the two kickback pivots, takes the target under the crosshair at once and
// strikes it after a delay: damage, a push, and a mark or a sound of its surface.
class MeleeController : public Systems::SwitcherBehaviour {
public:
    // Whole-number damage range: from x up to but not including y.
    struct DamageRange {
        int x = 0;
        int y = 0;
        static void Reflect(engine::TypeBuilder<DamageRange>& type);
    };

    static constexpr float InputWaitSeconds = 0.5f;  // scaled seconds of "Fire" ignored after an unlock
    static constexpr float HitForceScale = 10;

    // ---- Found at creation and start
    engine::Ref<Systems::ScriptManager> scriptManager;
    engine::Ref<PlayerController> playerControl;
    engine::Ref<Systems::Inventory> Inventory;
    engine::Ref<engine::Animation> anim;
    engine::Ref<engine::Camera> cam;

    // ---- Striking
    int MeleeItemID = 0;  // it swings only while the inventory holds this item
    Systems::SurfaceID surfaceID = Systems::SurfaceID::Texture;
    std::shared_ptr<Systems::SurfaceDetailsScriptable> surfaceDetails;
    int defaultSurfaceID = 0;  // entry of the database used when no surface is found
    uint32_t HitLayer = 0;
    float HitDistance = 0;   // metres
    float HitForce = 0;      // push on a struck body (applied x 10)
    float HitWaitDelay = 0;  // scaled seconds from the swing to the strike
    DamageRange AttackDamage;
    engine::Vector3 SwayKickback{0, 0, 0};  // Euler degrees
    float SwaySpeed = 0.1f;                 // scaled seconds of the sway

    // ---- Model and clips
    engine::Ref<engine::GameObject> MeleeGO;  // the model: the held-item object's first child
    std::string DrawAnim;
    float DrawSpeed = 1;
    std::string HideAnim;
    float HideSpeed = 1;
    std::string AttackAnim;
    float AttackSpeed = 1;

    // ---- Sounds
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> DrawSound;
    float DrawVolume = 1;
    std::shared_ptr<engine::AudioClip> HideSound;
    float HideVolume = 1;
    std::shared_ptr<engine::AudioClip> SwaySound;
    float SwayVolume = 1;

    // ---- State
    bool AttackKey = false;  // "Fire" held
    bool isHideAnim = false;
    bool isSelected = false;
    bool isBlocked = false;  // a prop is grabbed
    bool wallHit = false;    // lowered at a wall
    bool inputWait = false;
    float waitTime = 0;

    void OnSwitcherSelect() override;
    void OnSwitcherDeselect() override;
    void OnSwitcherActivate() override;
    void OnSwitcherDeactivate() override;
    void OnSwitcherDisable(bool enabled) override { isBlocked = enabled; }
    void OnSwitcherWallHit(bool hit) override { wallHit = hit; }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<MeleeController>& type);

private:
    // What the swing's ray struck, kept by reference: the strike comes later and the target may be
    // gone by then.
    struct PendingHit {
        engine::Ref<engine::Collider> collider;
        engine::Vector3 point;
        engine::Vector3 normal;
        engine::Vector3 direction;
    };

    void FindReferences();
    bool ClipPlaying() const;
    bool ControlUnlocked() const;
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    void PlayClip(const std::string& name);
    void Swing();
    int RollDamage() const;
    void Damage(engine::GameObject& struck, int amount) const;
    const Systems::SurfaceDetails* SurfaceAt(engine::GameObject& struck, engine::Vector3 point);
    void MarkOrSound(const PendingHit& hit, engine::GameObject& struck, const Systems::SurfaceDetails& surface);
    void ReportOnce(const std::string& key, const std::string& text);

    engine::Routine Draw();
    engine::Routine Hide();
    engine::Routine Sway();
    engine::Routine Hit(PendingHit hit);

    engine::RoutineHandle drawOrHide_;
    std::vector<std::string> reported_;
};

}  // namespace Vorlun::Player
