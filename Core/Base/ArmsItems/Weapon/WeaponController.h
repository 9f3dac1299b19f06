#pragma once

#include "Core/Base/ArmsItems/SwitcherBehaviour.h"
#include "Core/Interfaces/IOnAnimatorState.h"
#include "Core/Interfaces/ISaveableArmsItem.h"
#include "Core/Scriptables/SurfaceID.h"

#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class Light;
class Renderer;
struct RaycastHit;
}  // namespace engine

namespace Vorlun::Systems {
class Inventory;
class ScriptManager;
class SurfaceDetails;
class SurfaceDetailsScriptable;
class Vorlun_GameManager;
}  // namespace Vorlun::Systems

namespace Vorlun::Player {

class PlayerController;
class PlayerFunctions;
class StabilizeKickback;

// The held item of every gun: semi-automatic and automatic firearms, the shotgun and the stun gun,
// which fires on the scene's electricity store instead of a magazine. The item switcher draws and
// hides it; its animator reports the named states it waits on through the state relay.
class WeaponController : public Systems::SwitcherBehaviour,
                         public Systems::IOnAnimatorState,
                         public Systems::ISaveableArmsItem {
public:
    // Stored in data as ints: only append.
    enum class WeaponType { Semi = 0, Auto = 1, Shotgun = 2, StunGun = 3 };
    enum class BulletType { None = 0, Bullet = 1, Electricity = 2 };
    enum class ReloadSound { None = 0, Script = 1, Animation = 2 };

    // A wait on an animator state gives up after this long (scaled seconds), so a controller that
    // lacks the state cannot hold the weapon drawn, hidden or reloading for good.
    static constexpr double StateWaitLimit = 3.0;
    // Input is ignored this long after player control is unlocked (scaled seconds).
    static constexpr float InputPauseSeconds = 0.5f;
    // "Reload" is ignored this long after the examine or grab ray let go, when it shares a binding
    // with "Examine" (scaled seconds).
    static constexpr float ReloadConflictSeconds = 0.3f;

    struct InventorySettings {
        int weaponID = 0;   // inventory item of the weapon; -1: none
        int bulletsID = 0;  // inventory item of its ammunition; -1: none
        static void Reflect(engine::TypeBuilder<InventorySettings>& type);
    };
    struct WeaponSettings {
        float shootRange = 250;  // metres
        float hitforce = 20;
        float fireRate = 0.1f;  // seconds between shots
        float recoil = 0.1f;    // spread factor
        int electricityConsuming = 0;  // charge per stun-gun shot
        static void Reflect(engine::TypeBuilder<WeaponSettings>& type);
    };
    struct AimingSettings {
        bool enableAiming = true;
        bool steadyAim = true;
        engine::Vector3 aimPosition{0, 0, 0};  // local position of the model while aiming
        float aimSpeed = 0.25f;
        float zoomFOVSmooth = 10;
        float unzoomFOVSmooth = 5;
        int zoomFOV = 40;
        static void Reflect(engine::TypeBuilder<AimingSettings>& type);
    };
    struct BulletSettings {
        Systems::SurfaceID surfaceID = Systems::SurfaceID::Texture;
        std::string FleshTag = "Flesh";
        int defaultSurfaceID = 0;  // index in the surface database's list
        int bulletsInMag = 0;
        int bulletsPerMag = 0;
        int bulletsPerShot = 1;  // pellets; only a shotgun has more than one
        bool keepReloadMagBullets = false;
        bool soundOnImpact = false;
        bool ejectShells = false;
        static void Reflect(engine::TypeBuilder<BulletSettings>& type);
    };
    struct KickbackSettings {
        float kickUp = 1;
        float kickSideways = 1;
        float kickTime = 0.1f;
        float kickReturnSpeed = 6;
        static void Reflect(engine::TypeBuilder<KickbackSettings>& type);
    };
    struct MuzzleFlashSettings {
        bool enableMuzzleFlash = false;
        engine::Vector3 muzzleRotation{0, 0, 0};  // axis of the random turn of the flash
        engine::Ref<engine::Renderer> muzzleFlash;
        engine::Ref<engine::Light> muzzleLight;
        static void Reflect(engine::TypeBuilder<MuzzleFlashSettings>& type);
    };
    struct AudioSettings {
        ReloadSound reloadSound = ReloadSound::Script;
        std::shared_ptr<engine::AudioClip> soundDraw;
        float volumeDraw = 1;
        std::shared_ptr<engine::AudioClip> soundFire;
        float volumeFire = 1;
        std::shared_ptr<engine::AudioClip> soundEmpty;
        float volumeEmpty = 1;
        std::shared_ptr<engine::AudioClip> soundReload;
        float volumeReload = 1;
        float impactVolume = 1;
        static void Reflect(engine::TypeBuilder<AudioSettings>& type);
    };
    // Animator trigger names.
    struct AnimationSettings {
        std::string hideAnim = "Hide";
        std::string fireAnim = "Fire";
        std::string reloadAnim = "Reload";
        std::string beforeReloadAnim = "BeforeReload";
        std::string afterReloadAnim = "AfterReload";
        std::string afterReloadEmptyAnim = "AfterReloadEmpty";
        static void Reflect(engine::TypeBuilder<AnimationSettings>& type);
    };
    struct NPCReactionSettings {
        float soundReactionRadius = 20;  // metres around the player
        bool enableSoundReaction = false;
        static void Reflect(engine::TypeBuilder<NPCReactionSettings>& type);
    };
    struct BulletModelSettings {
        engine::Ref<engine::GameObject> barrelEndPosition;
        std::string bulletPrefab;  // template path of the visual bullet
        engine::Vector3 bulletRotation{0, 0, 0};  // degrees
        float bulletForce = 10;
        static void Reflect(engine::TypeBuilder<BulletModelSettings>& type);
    };
    struct ShellEfectSettings {
        engine::Ref<engine::GameObject> ejectPosition;
        std::string shellPrefab;  // template path of the shell
        engine::Vector3 shellRotation{0, 0, 0};  // degrees
        float ejectSpeed = 10;
        bool ejectAutomatiacally = false;
        static void Reflect(engine::TypeBuilder<ShellEfectSettings>& type);
    };

    // ---- Editor-set
    WeaponType weaponType = WeaponType::Semi;
    BulletType bulletType = BulletType::None;
    uint32_t raycastMask = 0;        // layers the shot ray hits
    uint32_t soundReactionMask = 0;  // layers searched for creatures that hear the shot
    std::shared_ptr<Systems::SurfaceDetailsScriptable> surfaceDetails;
    engine::Ref<StabilizeKickback> kickback;
    engine::Ref<engine::AudioSource> audioSource;
    int carryingBullets = 0;  // ammunition in the inventory, mirrored every frame

    InventorySettings inventorySettings;
    WeaponSettings weaponSettings;
    AimingSettings aimingSettings;
    BulletSettings bulletSettings;
    KickbackSettings kickbackSettings;
    MuzzleFlashSettings muzzleFlashSettings;
    AudioSettings audioSettings;
    AnimationSettings animationSettings;
    NPCReactionSettings npcReactionSettings;
    BulletModelSettings bulletModelSettings;
    ShellEfectSettings shellEjectSettings;

    // ---- Found at creation
    engine::Ref<Systems::ScriptManager> scriptManager;
    engine::Ref<Systems::Vorlun_GameManager> gameManager;
    engine::Ref<PlayerFunctions> playerFunctions;
    engine::Ref<PlayerController> playerController;
    engine::Ref<Systems::Inventory> inventory;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::Animator> weaponAnim;
    engine::Ref<engine::GameObject> weaponRoot;  // the model: first child
    engine::Ref<engine::Camera> mainCamera;

    // ---- Run time
    bool fireControl = false;
    bool reloadControl = false;
    bool zoomControl = false;
    float fireTime = 0;  // seconds until the next shot may fire
    float muzzleTime = 0;
    float conflictTime = 0;
    engine::Vector3 hipPosition{0, 0, 0};
    engine::Vector3 distVector{0, 0, 0};
    bool isHideAnim = false;
    bool isSelected = false;
    bool isBlocked = false;
    bool isReloading = false;
    bool isAiming = false;
    bool isEmpty = false;
    bool canFire = false;
    bool fireOnce = false;
    bool interruptReload = false;
    bool muzzleShown = false;
    bool wallHit = false;
    bool uiShown = false;
    std::string stateName;  // the animator state last entered
    float stateTime = 0;    // its length, seconds
    bool inputWait = false;
    float waitTime = 0;

    // ---- Held-item protocol
    void OnSwitcherSelect() override;
    void OnSwitcherDeselect() override;
    void OnSwitcherActivate() override;
    void OnSwitcherDeactivate() override;
    void OnSwitcherWallHit(bool hit) override;
    void OnSwitcherDisable(bool enabled) override;

    void OnStateEnter(const engine::AnimatorStateInfo& state, const std::string& name) override;

    std::map<std::string, Value> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    // After each shot when ejecting automatically; otherwise from animation events.
    void EjectShell();
    // False gives the player camera this weapon's zoom; true puts the camera's own values back.
    void SetZoomFOV(bool useDefault);

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<WeaponController>& type);

private:
    void FindReferences();
    void ReadInputs(Systems::ScriptManager* rig);
    void MirrorInventory();
    void UpdateHud();
    bool CanUse(const Systems::ScriptManager* rig) const;
    void Trigger();
    void Aim();
    void MoveModel();
    void MuzzleFlash();

    void FireOneBullet();
    void ShowBulletMark(const engine::RaycastHit& hit);
    const Systems::SurfaceDetails* SurfaceOf(const engine::RaycastHit& hit) const;
    const Systems::SurfaceDetails* DefaultSurface() const;
    void FireBulletModel(engine::Vector3 direction);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool reaction);
    bool ElectricityLeft();

    void StartReload();
    void FinishReload();
    engine::Routine MagazineReload();
    engine::Routine ShotgunReload();
    engine::Routine ShotgunInterrupt();
    engine::Routine Draw();
    engine::Routine Hide();
    // Waits until the animator reports `state`, at most StateWaitLimit; on a timeout the wait is
    // logged and the state's time counts as 0.
    engine::WaitUntil UntilState(std::string state);
    void EndStateWait(const std::string& state);
    // Starts the model's animator over at its entry state, as a freshly shown model does.
    void RestartAnimator();
    void SetTrigger(const std::string& trigger);
    void ShowAmmoPanel(bool show);
    void SetCrosshair(bool enabled);
    void StopRoutineHandle(engine::RoutineHandle& handle);
    // One line per kind of problem for the life of the component.
    void ReportOnce(unsigned flag, const std::string& text);

    engine::RoutineHandle reloadRoutine_;  // the running reload; for a shotgun, the handle its interruption stops
    engine::RoutineHandle drawRoutine_;
    engine::RoutineHandle hideRoutine_;
    unsigned reported_ = 0;
};

}  // namespace Vorlun::Player
