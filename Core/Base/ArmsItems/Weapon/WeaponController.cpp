/*
 * Runs one held weapon: it reads the trigger and zoom each frame, fires rays from the main camera,
 * reloads from the inventory and plays draw and hide when the held-item switcher asks. OnFrame
 * reads input and copies ammunition counts first, and goes on to firing, aiming and the muzzle
 * flash only if CanUse allows it. Draw, hide and reload are routines that set an animator trigger
 * or state and then wait for OnStateEnter to report the state by name and length. Those routines
 * share stateName and stateTime, so a finished step clears them before the next wait. The flags
 * isSelected, isHideAnim and isReloading tell the frame code which routine currently holds the
 * weapon.
 */
#include "Core/Base/ArmsItems/Weapon/WeaponController.h"

#include "Core/Base/Managers/Input/InputHandler.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Player/Camera/StabilizeKickback.h"
#include "Core/Base/Player/Controller/PlayerController.h"
#include "Core/Base/Player/Controller/PlayerFunctions.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Interfaces/INPCReaction.h"
#include "Core/Scriptables/SurfaceDetails.h"
#include "Core/Scriptables/SurfaceDetailsScriptable.h"
#include "Root/Electricity/Scripts/ElectricityController.h"
#include "Root/Equipment/Scripts/EquipmentManager.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Random.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/Terrain.h"
#include "Engine/Platform/Cursor.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorlun::Player {

namespace {

constexpr const char* Tag = "WeaponController";
constexpr const char* WaterTag = "Water";

// Problems logged once per weapon.
enum Reported : unsigned {
    // One bit per problem, so a single unsigned remembers them all. After NoStore and NoBarrel
    // have been logged, reported_ holds 1 + 8 = 9, and a test with either bit finds it set.
    NoStore = 1u << 0,
    NoAnimator = 1u << 1,
    NoCamera = 1u << 2,
    NoBarrel = 1u << 3,
    BadSave = 1u << 4,
    NoDefaultSurface = 1u << 5,
};

using Input = Kestrane::Input::InputHandler;

}  // namespace

// ---- Creation

void WeaponController::FindReferences() {
    // Each look-up fills only a reference that is still empty, which lets OnCreate and OnStart
    // both call this without replacing what was found the first time.
    if (!scriptManager && Systems::ScriptManager::HasReference()) scriptManager = Systems::ScriptManager::Instance();
    if (!gameManager && Systems::Vorlun_GameManager::HasReference())
        gameManager = Systems::Vorlun_GameManager::Instance();
    if (!inventory && Systems::Inventory::HasReference()) inventory = Systems::Inventory::Instance();
    // Read after scriptManager has been filled, because the functions and the camera below come
    // from it. With no rig they stay empty and the later call tries again.
    Systems::ScriptManager* rig = scriptManager.Get();
    if (!playerFunctions && rig) playerFunctions = rig->C<PlayerFunctions>();
    if (!mainCamera && rig) mainCamera = rig->MainCamera;
    if (!playerController) {
        playerController = gameObject().GetComponentInParent<PlayerController>(true);
        if (PlayerController* player = playerController.Get()) Player = &player->gameObject();
    }
}

void WeaponController::OnCreate() {
    FindReferences();
    if (gameObject().childCount() > 0) {
        // The first child is taken as the model. Its starting local position becomes the hip
        // position, which aiming leaves and returns to, so the child must stand at its rest place
        // when the weapon is created.
        weaponRoot = gameObject().GetChild(0);
        weaponAnim = weaponRoot->GetComponent<engine::Animator>();
        hipPosition = distVector = weaponRoot->transform().localPosition();
    }
    // The cooldown starts full, so a weapon shown without a draw must first wait out fireRate;
    // Draw sets it to zero instead.
    fireTime = weaponSettings.fireRate;
    if (muzzleFlashSettings.enableMuzzleFlash) {
        if (engine::Renderer* flash = muzzleFlashSettings.muzzleFlash.Get()) flash->SetEnabled(false);
        if (engine::Light* light = muzzleFlashSettings.muzzleLight.Get()) light->SetEnabled(false);
    }
    // Anything but a shotgun is forced to one ray per shot here, whatever bulletsPerShot was set
    // to.
    if (weaponType != WeaponType::Shotgun) bulletSettings.bulletsPerShot = 1;
}

void WeaponController::OnEnable() {
    // Routines outlive a disabled component, so the interrupted reload is stopped before it starts
    // over; two would both take ammunition.
    if (isReloading) StartReload();
}

// The rig's managers may come after the weapon in the scene; look again once everything exists.
void WeaponController::OnStart() { FindReferences(); }

// ---- Per frame

void WeaponController::OnFrame() {
    Systems::ScriptManager* rig = scriptManager.Get();
    const float dt = engine::Time::deltaTime();

    // While the rig's global state is off the pause is set anew every frame, so it starts to run
    // down only once the state is back on. This keeps a button pressed to leave that state from
    // also firing the weapon.
    if (rig && !rig->ScriptGlobalState) {
        waitTime = InputPauseSeconds;
        inputWait = true;
    } else if (inputWait) {
        waitTime -= dt;
        if (waitTime <= 0) inputWait = false;
    }
    if (Input::InputIsInitialized() && !inputWait) ReadInputs(rig);

    // Done before the CanUse check, so a weapon that is put away still keeps its inventory amount
    // and its reserve count current, and the reload test below works with this frame's count.
    MirrorInventory();
    if (uiShown) UpdateHud();

    // Everything below stops while the weapon can't be used, the cooldown included: it keeps its
    // remaining time and goes on from there.
    if (!CanUse(rig)) return;
    Trigger();

    // Running after Trigger, this clears canFire in the same frame as a shot. With fireRate 0.1
    // and frames of 0.016 s, seven frames bring fireTime to -0.012, the eighth sets canFire and
    // the ninth fires, so shots come 0.128 s apart. A fireRate of 0 leaves canFire set and an
    // automatic weapon fires every frame.
    if (fireTime > 0) {
        fireTime -= dt;
        canFire = false;
    } else {
        fireTime = 0;
        canFire = true;
    }

    // StartReload sets isReloading at once, which keeps this line from starting a second reload on
    // the next frame. Without reserve rounds nothing starts, and the trigger gives the empty
    // sound.
    if (!isReloading && carryingBullets >= 1 && bulletSettings.bulletsInMag == 0) StartReload();

    Aim();
    MoveModel();
    MuzzleFlash();
}

void WeaponController::ReadInputs(Systems::ScriptManager* rig) {
    fireControl = Input::ReadButton("Fire");
    zoomControl = Input::ReadButton("Zoom");
    if (!Input::IsActionExist("Reload")) return;
    // Nothing acts on it yet: reloading is automatic once the magazine is empty.
    if (Input::IsActionExist("Examine") && Input::IsCompositesSame("Reload", "Examine")) {
        // When both actions share a button, looking at something to examine or grab takes the
        // press away from reloading. The conflict time is renewed for as long as the look lasts
        // and runs down afterwards, so a press made just as the view moves off the object isn't
        // read as a reload.
        if (rig && (rig->IsExamineRaycast || rig->IsGrabRaycast)) {
            conflictTime = ReloadConflictSeconds;
            reloadControl = false;
            return;
        }
        if (conflictTime > 0) {
            conflictTime -= engine::Time::deltaTime();
            reloadControl = false;
            return;
        }
    }
    reloadControl = Input::ReadButton("Reload");
}

// The two counts flow in opposite directions: the magazine is written to the weapon's item, and
// the reserve is read from the ammunition item. An ID of -1 means there is no such item.
void WeaponController::MirrorInventory() {
    Systems::Inventory* inv = inventory.Get();
    if (!inv) {
        carryingBullets = 0;
        return;
    }
    // An amount, never a removal: an empty magazine keeps the weapon's stack.
    const int weaponID = inventorySettings.weaponID;
    if (weaponID != -1 && inv->CheckItemInventory(weaponID)) inv->SetItemAmount(weaponID, bulletSettings.bulletsInMag);
    const int bulletsID = inventorySettings.bulletsID;
    // Overwritten every frame, so code that uses up reserve rounds must remove them from the
    // inventory too; lowering carryingBullets alone would be undone on the next frame.
    carryingBullets = bulletsID != -1 && inv->CheckItemInventory(bulletsID) ? std::max(0, inv->GetItemAmount(bulletsID)) : 0;
}

void WeaponController::UpdateHud() {
    Systems::Vorlun_GameManager* manager = gameManager.Get();
    if (!manager) return;
    auto show = [](engine::Text* text, int value) {
        if (!text) return;
        std::string shown = std::to_string(value);
        // This runs every frame while the HUD is shown, so the text is touched only when its
        // number differs.
        if (shown != text->text()) text->SetText(std::move(shown));
    };
    show(manager->userInterface.BulletsText.Get(), bulletSettings.bulletsInMag);
    show(manager->userInterface.MagazinesText.Get(), carryingBullets);
    const Systems::Inventory* inv = inventory.Get();
    // With no inventory the panel stays visible: preventUse can hide it only when there is an
    // inventory to ask.
    ShowAmmoPanel(!(inv && inv->preventUse));
}

// Gate for firing, aiming and the model. A true result also proves that weaponRoot is present,
// which MoveModel relies on when it uses it without a check.
bool WeaponController::CanUse(const Systems::ScriptManager* rig) const {
    const engine::GameObject* model = weaponRoot.Get();
    if (!model || !model->activeSelf()) return false;
    if (!rig || !rig->ScriptEnabledGlobal) return false;
    if (wallHit || isBlocked || !isSelected || isHideAnim) return false;
    // A free cursor blocks the weapon, so clicks made with a visible pointer don't fire it.
    return engine::Cursor::Instance().lockState() != engine::Cursor::LockMode::None;
}

void WeaponController::Trigger() {
    // Letting go of the trigger re-arms a single-shot weapon. An interrupted reload takes this
    // path as well, so its closing animation is started once and no shot is fired until
    // FinishReload clears the flag.
    if (!fireControl || interruptReload) {
        fireOnce = false;
        return;
    }
    if (isReloading) {
        // A shotgun loads shell by shell, so pressing fire may cut the reload short and keep what
        // is already in. The running reload is stopped before the closing routine starts, because
        // both share one handle and wait on the same state name. Other weapons ignore the trigger
        // until their reload is done.
        if (weaponType == WeaponType::Shotgun) {
            interruptReload = true;
            StopRoutineHandle(reloadRoutine_);
            reloadRoutine_ = StartRoutine(ShotgunInterrupt());
        }
        return;
    }
    // An automatic weapon fires whenever the cooldown allows. The others also need fireOnce to be
    // clear, which takes a release of the trigger or the end of a reload: a trigger still held
    // when FinishReload runs fires at once.
    if (weaponType == WeaponType::Auto) {
        if (canFire) {
            FireOneBullet();
            fireTime = weaponSettings.fireRate;
        }
    } else if (!fireOnce && canFire) {
        FireOneBullet();
        fireTime = weaponSettings.fireRate;
        fireOnce = true;
    }
}

// Starting to aim takes two frames: the first sets the target position and isAiming, the following
// ones hide the crosshair and mark the zoom. Releasing works the same way in reverse. With
// enableAiming off the model stays at the hip and only the crosshair and the zoom mark change. A
// reload counts as releasing.
void WeaponController::Aim() {
    PlayerFunctions* functions = playerFunctions.Get();
    PlayerController* player = playerController.Get();
    Systems::Vorlun_GameManager* manager = gameManager.Get();
    if (zoomControl && !isReloading && functions && functions->zoomEnabled) {
        if (!isAiming && aimingSettings.enableAiming) {
            distVector = aimingSettings.aimPosition;
            if (player) player->steadyArms = aimingSettings.steadyAim;
            isAiming = true;
        } else {
            SetCrosshair(false);
            if (manager) manager->isWeaponZooming = true;
        }
    } else if (isAiming && aimingSettings.enableAiming) {
        distVector = hipPosition;
        if (player) player->steadyArms = false;
        isAiming = false;
    } else {
        SetCrosshair(true);
        if (manager) manager->isWeaponZooming = false;
    }
}

void WeaponController::MoveModel() {
    engine::Transform& model = weaponRoot->transform();
    const engine::Vector3 at = model.localPosition();
    // The limit is a squared distance, so the model counts as arrived within 0.00001 units. The
    // steps below shrink as they near the target and would otherwise go on without visible effect.
    if ((at - distVector).SqrMagnitude() < 1e-10f) return;
    // Moves by a share of the distance left, not by a fixed step. With aimSpeed 10 and a frame of
    // 0.02 s the share is 0.2, so a gap of 0.1 becomes 0.08, then 0.064.
    model.SetLocalPosition(engine::Lerp(at, distVector, aimingSettings.aimSpeed * engine::Time::deltaTime()));
}

void WeaponController::MuzzleFlash() {
    engine::Renderer* flash = muzzleFlashSettings.muzzleFlash.Get();
    if (!flash || !muzzleFlashSettings.enableMuzzleFlash) return;
    engine::Light* light = muzzleFlashSettings.muzzleLight.Get();
    // FireOneBullet sets muzzleShown earlier in the same frame, so the flash appears with the
    // shot. At 0.016 s per frame it is lit on the first frame, the second brings muzzleTime to
    // 0.016, past the 0.01 limit, and the third turns it off.
    if (muzzleShown) {
        const engine::Vector3 axis = muzzleFlashSettings.muzzleRotation;
        // An axis of nearly zero length has no direction to normalise, so the flash then keeps its
        // rotation. Otherwise it is turned by a random angle of up to 360 degrees, to make
        // repeated shots look different.
        if (axis.Magnitude() > 1e-5f) {
            engine::Transform& t = flash->transform();
            t.SetLocalEulerAngles(t.localEulerAngles() + axis.Normalized() * (engine::GlobalRandom().Value() * 360.0f));
        }
        muzzleTime = 0;
        flash->SetEnabled(true);
        if (light) light->SetEnabled(true);
        muzzleShown = false;
    } else if (muzzleTime <= 0.01f) {
        muzzleTime += engine::Time::deltaTime();
    } else {
        flash->SetEnabled(false);
        if (light) light->SetEnabled(false);
    }
}

// ---- Shot

bool WeaponController::ElectricityLeft() {
    using Store = Root::Electricity::Scripts::ElectricityController;
    // Test and payment in one call, so it must run once per shot. FireOneBullet calls it for the
    // stun gun alone; a firearm goes by its magazine and costs no electricity.
    if (!Store::HasReference()) {
        ReportOnce(NoStore, "no ElectricityController in the scene; " + gameObject().Path() + " cannot fire");
        return false;
    }
    Store* store = Store::Instance();
    if (store->ElectricityCurrentLevel <= 0) return false;
    store->ElectricityCurrentLevel -= static_cast<float>(weaponSettings.electricityConsuming);
    return true;
}

void WeaponController::FireOneBullet() {
    // Only the stun gun draws on the store; the firearms count their magazine.
    const bool stunGun = weaponType == WeaponType::StunGun;
    // A dry trigger returns before the animation, the rays and the kickback. The caller still
    // restarts the cooldown, so the empty sound of a held automatic weapon is spaced by fireRate
    // as well.
    if (stunGun ? !ElectricityLeft() : bulletSettings.bulletsInMag <= 0) {
        if (audioSettings.soundEmpty) PlaySound(audioSettings.soundEmpty, audioSettings.volumeEmpty, false);
        bulletSettings.bulletsInMag = 0;
        return;
    }

    SetTrigger(animationSettings.fireAnim);

    engine::Camera* camera = mainCamera.Get();
    if (!camera) ReportOnce(NoCamera, "no main camera on the player rig; " + gameObject().Path() + " casts no shot");
    // Every pellet draws its own spread and does its own hit, push, mark and damage. Without a
    // camera the loop is left at once, but the shot still uses a round and plays its effects.
    for (int pellet = 0; pellet < bulletSettings.bulletsPerShot; ++pellet) {
        if (!camera) break;
        const engine::Transform& view = camera->transform();
        const float r1 = engine::GlobalRandom().Range(-1.0f, 1.0f);
        const float r2 = engine::GlobalRandom().Range(-1.0f, 1.0f);
        const float recoil = weaponSettings.recoil;
        // The offsets are added to a forward vector of length 1, so recoil acts as the tangent of
        // the spread. A recoil of 0.05 turns the ray by at most 2.9 degrees along one axis, and
        // about 4 degrees when both offsets are at their limit.
        const engine::Vector3 direction =
            (view.forward() + view.right() * (r1 * recoil) + view.up() * (r2 * recoil)).Normalized();
        if (auto hit = engine::Physics::Raycast(view.position(), direction, weaponSettings.shootRange, raycastMask)) {
            if (engine::Rigidbody* body = hit->collider ? hit->collider->attachedRigidbody() : hit->rigidbody)
                body->AddForceAtPosition(direction * weaponSettings.hitforce, hit->point);
            ShowBulletMark(*hit);
        }
        // The visible bullet is launched whether or not the ray struck something. The damage dealt
        // here comes from the ray, so a missing bullet template changes only the looks.
        if (bulletType == BulletType::Bullet && !bulletModelSettings.bulletPrefab.empty()) FireBulletModel(direction);
    }

    // One round per shot, however many pellets it had. The floor of zero matters for the stun gun,
    // which may fire with an empty magazine.
    bulletSettings.bulletsInMag = std::max(0, bulletSettings.bulletsInMag - 1);
    // Kept for the end of the next shotgun reload, which has a separate closing animation for a
    // weapon that was fired empty.
    isEmpty = bulletSettings.bulletsInMag < 1;

    if (audioSettings.soundFire) PlaySound(audioSettings.soundFire, audioSettings.volumeFire, true);
    if (shellEjectSettings.ejectAutomatiacally) EjectShell();
    // The upward kick is the same on every shot, while the sideways part is drawn between
    // -kickSideways and +kickSideways, so that setting is half of the full width.
    if (StabilizeKickback* pivot = kickback.Get()) {
        const float side = kickbackSettings.kickSideways;
        pivot->ApplyKickback({kickbackSettings.kickUp, engine::GlobalRandom().Range(-side, side), 0},
                             kickbackSettings.kickTime, kickbackSettings.kickReturnSpeed);
    }
    muzzleShown = true;
}

void WeaponController::FireBulletModel(engine::Vector3 direction) {
    engine::GameObject* barrel = bulletModelSettings.barrelEndPosition.Get();
    if (!barrel) {
        ReportOnce(NoBarrel, "no barrelEndPosition on " + gameObject().Path() + "; no bullet is shown");
        return;
    }
    engine::GameObject* bullet = engine::SceneLoader::InstantiateTemplate(bulletModelSettings.bulletPrefab);
    if (!bullet) return;  // logged by the loader
    engine::Transform& t = bullet->transform();
    t.SetPosition(barrel->transform().position());
    // A bullet with a rigidbody gets the configured rotation and one impulse along the shot. One
    // without a body can't be pushed, so it is just turned to face along the shot.
    if (engine::Rigidbody* body = bullet->GetComponent<engine::Rigidbody>()) {
        t.SetRotation(engine::Quaternion::Euler(bulletModelSettings.bulletRotation));
        body->AddForce(direction * bulletModelSettings.bulletForce, engine::ForceMode::Impulse);
    } else {
        t.SetRotation(engine::Quaternion::LookRotation(direction));
    }
}

// Gives null without a database or with an index outside it, so callers must check. The pointer
// leads into the database's own list and must not be kept beyond it.
const Systems::SurfaceDetails* WeaponController::DefaultSurface() const {
    const Systems::SurfaceDetailsScriptable* db = surfaceDetails.get();
    const int index = bulletSettings.defaultSurfaceID;
    if (!db || index < 0 || index >= static_cast<int>(db->surfaceDetails.size())) return nullptr;
    return &db->surfaceDetails[static_cast<size_t>(index)];
}

const Systems::SurfaceDetails* WeaponController::SurfaceOf(const engine::RaycastHit& hit) const {
    const Systems::SurfaceDetailsScriptable* db = surfaceDetails.get();
    if (!db || !hit.gameObject) return nullptr;
    const engine::GameObject& object = *hit.gameObject;
    const Systems::SurfaceDetails* surface = nullptr;
    // A terrain can carry different surfaces in different places, so the strike point decides
    // there; for other objects the surfaceID mode does.
    if (const auto* terrain = object.GetComponent<engine::Terrain>())
        surface = db->GetTerrainSurfaceDetails(*terrain, hit.point);
    else
        surface = db->GetSurfaceDetails(object, bulletSettings.surfaceID);
    // The water tag outranks the surface found above, so a tagged object counts as water whatever
    // it is made of. If the database has no such entry the default is used, not the earlier
    // result.
    if (object.CompareTag(WaterTag)) {
        const Systems::SurfaceDetails* water = db->GetSurfaceDetails(std::string_view(WaterTag));
        return water ? water : DefaultSurface();
    }
    return surface ? surface : DefaultSurface();
}

void WeaponController::ShowBulletMark(const engine::RaycastHit& hit) {
    // The collider's own object is preferred; it becomes the mark's parent and receives the
    // damage.
    engine::GameObject* struck = hit.collider ? &hit.collider->gameObject() : hit.gameObject;
    if (!struck) return;

    // Marks and sounds are decoration: whatever the surface look-up answers, the damage below goes.
    const Systems::SurfaceDetails* surface = SurfaceOf(hit);
    if (!surface && surfaceDetails)
        ReportOnce(NoDefaultSurface, "defaultSurfaceID " + std::to_string(bulletSettings.defaultSurfaceID) +
                                         " names no surface of the database; hits without a surface leave no mark");
    if (surface && surface->HasBulletmarks() && surface->SurfaceProperties.AllowImpactMark) {
        if (engine::GameObject* mark = engine::SceneLoader::InstantiateTemplate(surface->Bulletmark())) {
            engine::Transform& t = mark->transform();
            t.SetPosition(hit.point);
            // Turns the mark's up axis onto the surface normal, so a mark template must be
            // modelled lying flat with up as its outward side.
            t.SetRotation(engine::Quaternion::FromToRotation(engine::Vector3::Up(), hit.normal));
            // Flesh marks stay exactly at the strike point with their own size and no parent.
            // Other marks are lifted 0.02 along the normal, so they don't flicker inside the
            // surface, and become children of the struck object, so they move with it.
            if (surface->SurfaceProperties.SurfaceTag != bulletSettings.FleshTag) {
                t.SetPosition(hit.point + hit.normal * 0.02f);
                const float s = engine::GlobalRandom().Range(0.5f, 1.0f);
                // Both flat axes share one random factor, so the mark keeps its proportions and
                // its thickness: 0.7 gives a scale of (0.7, 1, 0.7).
                t.SetLocalScale({s, 1, s});
                mark->SetParent(struck, true);
            }
        }
    }
    // Independent of the mark: a surface that allows no impact mark can still sound.
    if (surface && surface->HasBulletImpacts() && bulletSettings.soundOnImpact)
        engine::AudioSource::PlayClipAtPoint(surface->BulletImpact(), hit.point, audioSettings.impactVolume);

    // Every gun deals the damage upgrade's current value.
    const float damage = Root::Equipment::Scripts::EquipmentManager::Zeus().CurrentValue();
    // The fraction is dropped, so 12.9 arrives as 12. One message goes out per ray that hits, so a
    // shotgun can send several to the same target in one shot.
    struck->SendMessage("ApplyDamage", static_cast<int>(damage));
}

void WeaponController::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool reaction) {
    if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(clip, volume);
    // Only the firing sound asks for a reaction; draw, reload and empty clicks pass false and are
    // heard by the player alone.
    if (!reaction || !npcReactionSettings.enableSoundReaction) return;
    const engine::GameObject* player = Player.Get();
    // Creatures are told the player's position, or the weapon's own when no player was found, and
    // the search radius is measured from that same point.
    const engine::Vector3 at = player ? player->transform().position() : transform().position();
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(at, npcReactionSettings.soundReactionRadius, soundReactionMask))
        if (auto* creature = collider->gameObject().GetComponentInChildren<Systems::INPCReaction>())
            creature->SoundReaction(at, false);
}

void WeaponController::EjectShell() {
    if (!bulletSettings.ejectShells || shellEjectSettings.shellPrefab.empty()) return;
    engine::GameObject* port = shellEjectSettings.ejectPosition.Get();
    if (!port) return;
    engine::GameObject* shell = engine::SceneLoader::InstantiateTemplate(shellEjectSettings.shellPrefab);
    if (!shell) return;  // logged by the loader
    engine::Transform& t = shell->transform();
    t.SetPosition(port->transform().position());
    t.SetRotation(engine::Quaternion::Euler(port->transform().eulerAngles() + shellEjectSettings.shellRotation));
    // Shell and player capsule must ignore each other before the shell is pushed, or one ejected
    // close to the body could bump into it.
    if (PlayerController* player = playerController.Get())
        if (engine::CharacterController* capsule = player->CharacterControl())
            if (auto* collider = shell->GetComponent<engine::Collider>())
                engine::Physics::IgnoreCollision(*collider, *capsule);
    // The shell leaves along the port's right axis, so the port object has to be turned with that
    // axis pointing out of the weapon.
    if (auto* body = shell->GetComponent<engine::Rigidbody>())
        body->AddForce(port->transform().right() * shellEjectSettings.ejectSpeed);
}

// ---- Reload

void WeaponController::StartReload() {
    StopRoutineHandle(reloadRoutine_);
    // Set before the routine runs: one that ends at once (nothing to load) clears it again.
    isReloading = true;
    reloadRoutine_ = StartRoutine(weaponType == WeaponType::Shotgun ? ShotgunReload() : MagazineReload());
    if (audioSettings.reloadSound == ReloadSound::Script && audioSettings.soundReload)
        PlaySound(audioSettings.soundReload, audioSettings.volumeReload, false);
}

// Common end of all reload routines. It leaves the weapon ready to fire at once, with no cooldown,
// and clears the reported state so the next wait for the same name doesn't end immediately on the
// old one.
void WeaponController::FinishReload() {
    interruptReload = false;
    isReloading = false;
    fireOnce = false;
    fireTime = 0;
    canFire = true;
    stateName.clear();
    stateTime = 0;
}

engine::Routine WeaponController::MagazineReload() {
    const int perMag = bulletSettings.bulletsPerMag;
    const bool keep = bulletSettings.keepReloadMagBullets;
    if (carryingBullets > 0 && bulletSettings.bulletsInMag < perMag) {
        SetTrigger(animationSettings.reloadAnim);
        co_await UntilState("Reload");
        EndStateWait("Reload");
        co_await engine::WaitForSeconds(stateTime);
        // What was carried may have changed during the animation; take at most what is carried now.
        const int needed = keep ? perMag - bulletSettings.bulletsInMag : perMag;
        const int carried = carryingBullets;
        // With bulletsPerMag 30, 5 loaded and 40 carried, keeping the rest needs 25 and leaves 30
        // loaded, 15 carried. Without keeping it needs 30, so the 5 are lost and 10 remain. With
        // 10 carried and the rest kept, the magazine ends at 15 and the reserve at 0.
        if (carried >= needed)
            bulletSettings.bulletsInMag = perMag;
        else
            bulletSettings.bulletsInMag = keep ? carried + bulletSettings.bulletsInMag : carried;
        if (Systems::Inventory* inv = inventory.Get())
            inv->RemoveItemAmount(inventorySettings.bulletsID, std::min(needed, carried));
        // The inventory was lowered just above; this brings the mirrored count in line for the
        // rest of the frame, before MirrorInventory reads it again.
        carryingBullets = std::max(0, carried - needed);
    }
    FinishReload();
    reloadRoutine_ = {};
}

engine::Routine WeaponController::ShotgunReload() {
    const int shells = bulletSettings.bulletsPerMag - bulletSettings.bulletsInMag;
    if (shells > 0 && carryingBullets > 0) {
        SetTrigger(animationSettings.beforeReloadAnim);
        co_await UntilState("Before");
        EndStateWait("Before");
        co_await engine::WaitForSeconds(stateTime);
        // Bounded by the free room and by what is carried: a magazine of 8 holding 3, with 4
        // carried, gets min(5, 4) = 4 inserts.
        const int inserts = std::min(shells, carryingBullets);
        for (int i = 0; i < inserts && !interruptReload; ++i) {
            if (carryingBullets <= 0) break;  // never load a shell that is no longer carried
            SetTrigger(animationSettings.reloadAnim);
            co_await UntilState("Insert");
            EndStateWait("Insert");
            co_await engine::WaitForSeconds(stateTime);
            // A shell changes hands only after its insert animation has ended, so an interrupted
            // reload neither loses a shell nor loads one that was not paid for.
            if (Systems::Inventory* inv = inventory.Get()) inv->RemoveItemAmount(inventorySettings.bulletsID, 1);
            carryingBullets = std::max(0, carryingBullets - 1);
            bulletSettings.bulletsInMag += 1;
            // Every insert waits for the same state name. Left in place, it would end the next
            // wait at once and the shells would go in without their animation.
            stateName.clear();
            stateTime = 0;
        }
    }
    // Also reached when nothing could be loaded, so the animator gets its closing trigger in each
    // case.
    SetTrigger(isEmpty ? animationSettings.afterReloadEmptyAnim : animationSettings.afterReloadAnim);
    co_await UntilState("After");
    EndStateWait("After");
    co_await engine::WaitForSeconds(stateTime);
    FinishReload();
    reloadRoutine_ = {};
}

engine::Routine WeaponController::ShotgunInterrupt() {
    SetTrigger(isEmpty ? animationSettings.afterReloadEmptyAnim : animationSettings.afterReloadAnim);
    co_await UntilState("After");
    EndStateWait("After");
    if (engine::Animator* animator = weaponAnim.Get()) {
        // The stopped reload may have left triggers set that the animator has not used yet, and
        // they would start another reload animation later. Clearing comes after the wait for the
        // closing state, since doing it earlier could cancel the trigger that leads there.
        for (const std::string* trigger : {&animationSettings.reloadAnim, &animationSettings.beforeReloadAnim,
                                           &animationSettings.afterReloadAnim, &animationSettings.afterReloadEmptyAnim})
            if (animator->HasParameter(*trigger)) animator->ResetTrigger(*trigger);
    }
    co_await engine::WaitForSeconds(stateTime);
    FinishReload();
    reloadRoutine_ = {};
}

// ---- Animator states

engine::WaitUntil WeaponController::UntilState(std::string state) {
    if (!weaponAnim) ReportOnce(NoAnimator, "no Animator on the model of " + gameObject().Path() +
                                                "; its draw, hide and reload do not wait for animations");
    const double begin = engine::Time::time();
    // The condition keeps its own copy of the state name, because it is tested on later frames
    // when the argument is gone. It also ends without an animator or at StateWaitLimit, so a
    // missing state can't leave the weapon stuck in a draw, hide or reload.
    return engine::WaitUntil([this, state = std::move(state), begin] {
        return stateName == state || !weaponAnim || engine::Time::time() - begin >= StateWaitLimit;
    });
}

void WeaponController::EndStateWait(const std::string& state) {
    if (stateName == state) return;
    if (weaponAnim)
        engine::LogWarning(Tag, gameObject().Path() + ": the animator did not enter \"" + state + "\" within " +
                                    std::to_string(static_cast<int>(StateWaitLimit)) + " s; going on without it");
    // The wait ended without its state, so stateTime may belong to another one. Zero makes the
    // caller's following WaitForSeconds add no delay based on it.
    stateTime = 0;
}

void WeaponController::OnStateEnter(const engine::AnimatorStateInfo& state, const std::string& name) {
    // The routines poll these two fields, and a new state overwrites the last one. They are
    // written together so that a matching name comes with the length of that same state.
    stateName = name;
    stateTime = state.length;
}

void WeaponController::RestartAnimator() {
    engine::Animator* animator = weaponAnim.Get();
    if (!animator || !animator->controller || !animator->controller->valid()) return;
    const auto& layer = animator->controller->layers.front();
    // Either bound can fail when a layer has no usable entry state; the animator is then left as
    // it is.
    if (layer.entryIndex < 0 || layer.entryIndex >= static_cast<int>(layer.states.size())) return;
    animator->ForceState(layer.states[static_cast<size_t>(layer.entryIndex)].name);
}

void WeaponController::SetTrigger(const std::string& trigger) {
    if (engine::Animator* animator = weaponAnim.Get()) animator->SetTrigger(trigger);
}

// ---- Held-item protocol

void WeaponController::OnSwitcherSelect() {
    // Refuses a weapon already out or already in its draw state. A request that comes before that
    // state is reached stops the earlier draw and starts over.
    if (isSelected || stateName == "Draw") return;
    StopRoutineHandle(drawRoutine_);
    drawRoutine_ = StartRoutine(Draw());
}

engine::Routine WeaponController::Draw() {
    // There is no trigger for drawing: the model must be active and its animator back at the entry
    // state, from which the "Draw" state is awaited.
    if (engine::GameObject* model = weaponRoot.Get()) model->SetActive(true);
    // The animator of a model shown again would resume where its hide left it.
    RestartAnimator();
    co_await UntilState("Draw");
    EndStateWait("Draw");
    SetZoomFOV(false);
    if (audioSettings.soundDraw) PlaySound(audioSettings.soundDraw, audioSettings.volumeDraw, false);
    // The weapon is ready 0.1 s before the animation ends: a draw of 0.8 s waits 0.7 s. The floor
    // covers clips shorter than that and the zero left by a wait that timed out.
    co_await engine::WaitForSeconds(std::max(0.0f, stateTime - 0.1f));
    interruptReload = false;
    isReloading = false;
    fireOnce = false;
    fireTime = 0;
    // Set only now, so CanUse refuses to fire or aim for the whole of the draw.
    isSelected = true;
    canFire = true;
    stateName.clear();
    stateTime = 0;
    drawRoutine_ = {};
}

void WeaponController::OnSwitcherDeselect() {
    // A put-away already running is not started over by the switcher's repeated requests.
    if (!isSelected || isReloading || stateName == "Hide" || isHideAnim) return;
    // Set before the routine starts, which stops firing and aiming from this moment while
    // isSelected stays true until the model is gone.
    isHideAnim = true;
    SetZoomFOV(true);
    StopRoutineHandle(hideRoutine_);
    hideRoutine_ = StartRoutine(Hide());
}

engine::Routine WeaponController::Hide() {
    // MoveModel no longer runs during the hide, so a weapon put away while aimed is placed at the
    // hip here and will be there for the next draw.
    if (engine::GameObject* model = weaponRoot.Get()) model->transform().SetLocalPosition(hipPosition);
    SetTrigger(animationSettings.hideAnim);
    co_await UntilState("Hide");
    EndStateWait("Hide");
    co_await engine::WaitForSeconds(stateTime);
    isHideAnim = false;
    isSelected = false;
    stateName.clear();
    stateTime = 0;
    if (engine::GameObject* model = weaponRoot.Get()) model->SetActive(false);
    hideRoutine_ = {};
}

void WeaponController::OnSwitcherActivate() {
    // An instant show overrides a draw or hide still running, which would otherwise finish later
    // and leave the weapon marked drawn with its model hidden (or the reverse).
    StopRoutineHandle(drawRoutine_);
    StopRoutineHandle(hideRoutine_);
    isHideAnim = false;
    if (engine::GameObject* model = weaponRoot.Get()) model->SetActive(true);
    SetZoomFOV(false);
    // The panel and uiShown change together, and only with a manager present; from then on
    // UpdateHud keeps the numbers current.
    if (gameManager) {
        ShowAmmoPanel(true);
        uiShown = true;
    }
    isReloading = false;
    isSelected = true;
    stateName.clear();
    stateTime = 0;
}

void WeaponController::OnSwitcherDeactivate() {
    StopRoutineHandle(drawRoutine_);
    StopRoutineHandle(hideRoutine_);
    isHideAnim = false;
    isSelected = false;
    // The stopped draw may have left "Draw" here, which would refuse the next draw.
    stateName.clear();
    stateTime = 0;
    SetZoomFOV(true);
    if (engine::GameObject* model = weaponRoot.Get()) {
        model->transform().SetLocalPosition(hipPosition);
        model->SetActive(false);
    }
    if (gameManager) {
        ShowAmmoPanel(false);
        uiShown = false;
    }
}

void WeaponController::OnSwitcherWallHit(bool hit) {
    wallHit = hit;
    // The hit is stored twice: wallHit here blocks this weapon through CanUse, and the copy tells
    // the player's shared functions.
    if (PlayerFunctions* functions = playerFunctions.Get()) functions->wallHit = hit;
}

void WeaponController::OnSwitcherDisable(bool enabled) { isBlocked = enabled; }

// The zoom values live in PlayerFunctions, outside the weapon, so a weapon loads its own when
// shown and restores the defaults when it goes.
void WeaponController::SetZoomFOV(bool useDefault) {
    PlayerFunctions* functions = playerFunctions.Get();
    if (!useDefault) {
        if (!functions) return;
        functions->ZoomFOV = static_cast<float>(aimingSettings.zoomFOV);
        functions->ZoomSmooth = aimingSettings.zoomFOVSmooth;
        functions->UnzoomSmooth = aimingSettings.unzoomFOVSmooth;
        return;
    }
    if (functions) {
        functions->ResetDefaults();
        functions->wallHit = false;
    }
    // Aim stops running once the weapon is put away, so the crosshair and the zoom mark it may
    // have changed are put back here.
    SetCrosshair(true);
    if (Systems::Vorlun_GameManager* manager = gameManager.Get()) manager->isWeaponZooming = false;
}

// ---- Save

std::map<std::string, WeaponController::Value> WeaponController::OnSave() {
    // The reserve is not saved, since MirrorInventory derives it from the inventory on every
    // frame.
    return {{"bulletsInMag", static_cast<double>(bulletSettings.bulletsInMag)}, {"uiShown", uiShown}};
}

void WeaponController::OnLoad(const nlohmann::ordered_json& token) {
    if (!token.is_object()) {
        ReportOnce(BadSave, "the saved block of " + gameObject().Path() + " is not an object; nothing is restored");
        return;
    }
    if (auto it = token.find("bulletsInMag"); it != token.end()) {
        // Infinity and NaN are refused before the conversion, because casting them to int is
        // undefined. A fraction is cut, so 7.9 loads as 7, and a missing key leaves the magazine
        // as it was.
        if (it->is_number() && std::isfinite(it->get<double>())) {
            // A hostile or broken value loses only itself: clamped to what a magazine can count.
            const double value = std::clamp(it->get<double>(), 0.0, static_cast<double>(std::numeric_limits<int>::max()));
            bulletSettings.bulletsInMag = static_cast<int>(value);
        } else {
            ReportOnce(BadSave, "the saved \"bulletsInMag\" of " + gameObject().Path() + " is not a number; kept " +
                                    std::to_string(bulletSettings.bulletsInMag));
        }
    }
    // Only a saved true acts. False, a missing key or another type leaves the panel as it is.
    if (auto it = token.find("uiShown"); it != token.end() && it->is_boolean() && it->get<bool>() && gameManager) {
        ShowAmmoPanel(true);
        uiShown = true;
    }
}

// ---- Helpers

void WeaponController::ShowAmmoPanel(bool show) {
    Systems::Vorlun_GameManager* manager = gameManager.Get();
    if (!manager) return;
    // Called every frame through UpdateHud, so the panel is switched only on a real change.
    if (engine::GameObject* panel = manager->gamePanels.AmmoPanel.Get())
        if (panel->activeSelf() != show) panel->SetActive(show);
}

void WeaponController::SetCrosshair(bool enabled) {
    Systems::Vorlun_GameManager* manager = gameManager.Get();
    if (!manager) return;
    if (engine::Image* crosshair = manager->userInterface.Crosshair.Get())
        if (crosshair->enabled() != enabled) crosshair->SetEnabled(enabled);
}

void WeaponController::StopRoutineHandle(engine::RoutineHandle& handle) {
    // Emptying the handle afterwards makes a second call harmless, so callers may stop a routine
    // without knowing whether one is running.
    if (handle) StopRoutine(handle);
    handle = {};
}

void WeaponController::ReportOnce(unsigned flag, const std::string& text) {
    // The flag decides, not the text: both BadSave messages share one bit, so after the first of
    // them the other stays silent.
    if (reported_ & flag) return;
    reported_ |= flag;
    engine::LogError(Tag, text);
}

// ---- Registration

void WeaponController::InventorySettings::Reflect(engine::TypeBuilder<InventorySettings>& type) {
    // For both IDs -1 stands for no item, which MirrorInventory tests before it asks the
    // inventory.
    type.Field("weaponID", &InventorySettings::weaponID);
    type.Field("bulletsID", &InventorySettings::bulletsID);
}

void WeaponController::WeaponSettings::Reflect(engine::TypeBuilder<WeaponSettings>& type) {
    type.Field("shootRange", &WeaponSettings::shootRange).Range(0, 1e6);
    type.Field("hitforce", &WeaponSettings::hitforce);
    type.Field("fireRate", &WeaponSettings::fireRate).Range(0, 1e6);
    type.Field("recoil", &WeaponSettings::recoil);
    type.Field("electricityConsuming", &WeaponSettings::electricityConsuming);
}

void WeaponController::AimingSettings::Reflect(engine::TypeBuilder<AimingSettings>& type) {
    type.Field("enableAiming", &AimingSettings::enableAiming);
    type.Field("steadyAim", &AimingSettings::steadyAim);
    // A local position of the model, in the same space as the hip position recorded at creation.
    type.Field("aimPosition", &AimingSettings::aimPosition);
    type.Field("aimSpeed", &AimingSettings::aimSpeed);
    type.Field("zoomFOVSmooth", &AimingSettings::zoomFOVSmooth);
    type.Field("unzoomFOVSmooth", &AimingSettings::unzoomFOVSmooth);
    type.Field("zoomFOV", &AimingSettings::zoomFOV);
}

void WeaponController::BulletSettings::Reflect(engine::TypeBuilder<BulletSettings>& type) {
    type.Field("surfaceID", &BulletSettings::surfaceID);
    type.Field("FleshTag", &BulletSettings::FleshTag);
    type.Field("defaultSurfaceID", &BulletSettings::defaultSurfaceID);
    // The upper limits of 1e9 fit in a 32-bit int, so the differences taken while reloading can't
    // overflow.
    type.Field("bulletsInMag", &BulletSettings::bulletsInMag).Range(0, 1e9);
    type.Field("bulletsPerMag", &BulletSettings::bulletsPerMag).Range(0, 1e9);
    // At least 1, because zero would let a shot use up a round without casting a ray.
    type.Field("bulletsPerShot", &BulletSettings::bulletsPerShot).Range(1, 1000);
    type.Field("keepReloadMagBullets", &BulletSettings::keepReloadMagBullets);
    type.Field("soundOnImpact", &BulletSettings::soundOnImpact);
    type.Field("ejectShells", &BulletSettings::ejectShells);
}

void WeaponController::KickbackSettings::Reflect(engine::TypeBuilder<KickbackSettings>& type) {
    type.Field("kickUp", &KickbackSettings::kickUp);
    type.Field("kickSideways", &KickbackSettings::kickSideways);
    type.Field("kickTime", &KickbackSettings::kickTime);
    type.Field("kickReturnSpeed", &KickbackSettings::kickReturnSpeed);
}

void WeaponController::MuzzleFlashSettings::Reflect(engine::TypeBuilder<MuzzleFlashSettings>& type) {
    type.Field("enableMuzzleFlash", &MuzzleFlashSettings::enableMuzzleFlash);
    // Used as an axis, not as angles: it is normalised first, so (0, 0, 5) acts like (0, 0, 1).
    type.Field("muzzleRotation", &MuzzleFlashSettings::muzzleRotation);
    type.Field("muzzleFlash", &MuzzleFlashSettings::muzzleFlash);
    type.Field("muzzleLight", &MuzzleFlashSettings::muzzleLight);
}

void WeaponController::AudioSettings::Reflect(engine::TypeBuilder<AudioSettings>& type) {
    type.Field("reloadSound", &AudioSettings::reloadSound);
    type.Field("soundDraw", &AudioSettings::soundDraw);
    type.Field("volumeDraw", &AudioSettings::volumeDraw).Range(0, 1);
    type.Field("soundFire", &AudioSettings::soundFire);
    type.Field("volumeFire", &AudioSettings::volumeFire).Range(0, 1);
    type.Field("soundEmpty", &AudioSettings::soundEmpty);
    type.Field("volumeEmpty", &AudioSettings::volumeEmpty).Range(0, 1);
    type.Field("soundReload", &AudioSettings::soundReload);
    type.Field("volumeReload", &AudioSettings::volumeReload).Range(0, 1);
    type.Field("impactVolume", &AudioSettings::impactVolume).Range(0, 1);
}

void WeaponController::AnimationSettings::Reflect(engine::TypeBuilder<AnimationSettings>& type) {
    // These are trigger names and may differ per weapon, while the state names the routines wait
    // for ("Draw", "Hide", "Reload", "Before", "Insert", "After") are fixed in the code and must
    // exist in its animator.
    type.Field("hideAnim", &AnimationSettings::hideAnim);
    type.Field("fireAnim", &AnimationSettings::fireAnim);
    type.Field("reloadAnim", &AnimationSettings::reloadAnim);
    type.Field("beforeReloadAnim", &AnimationSettings::beforeReloadAnim);
    type.Field("afterReloadAnim", &AnimationSettings::afterReloadAnim);
    type.Field("afterReloadEmptyAnim", &AnimationSettings::afterReloadEmptyAnim);
}

void WeaponController::NPCReactionSettings::Reflect(engine::TypeBuilder<NPCReactionSettings>& type) {
    type.Field("soundReactionRadius", &NPCReactionSettings::soundReactionRadius).Range(0, 1e6);
    type.Field("enableSoundReaction", &NPCReactionSettings::enableSoundReaction);
}

void WeaponController::BulletModelSettings::Reflect(engine::TypeBuilder<BulletModelSettings>& type) {
    type.Field("barrelEndPosition", &BulletModelSettings::barrelEndPosition);
    type.Field("bulletPrefab", &BulletModelSettings::bulletPrefab);
    type.Field("bulletRotation", &BulletModelSettings::bulletRotation);
    type.Field("bulletForce", &BulletModelSettings::bulletForce);
}

void WeaponController::ShellEfectSettings::Reflect(engine::TypeBuilder<ShellEfectSettings>& type) {
    type.Field("ejectPosition", &ShellEfectSettings::ejectPosition);
    type.Field("shellPrefab", &ShellEfectSettings::shellPrefab);
    type.Field("shellRotation", &ShellEfectSettings::shellRotation);
    type.Field("ejectSpeed", &ShellEfectSettings::ejectSpeed);
    // When this is off FireOneBullet ejects nothing, and the shell has to come from a call to
    // EjectShell by name.
    type.Field("ejectAutomatiacally", &ShellEfectSettings::ejectAutomatiacally);
}

void WeaponController::Reflect(engine::TypeBuilder<WeaponController>& type) {
    type.Field("weaponType", &WeaponController::weaponType);
    type.Field("bulletType", &WeaponController::bulletType);
    type.Field("raycastMask", &WeaponController::raycastMask);
    type.Field("soundReactionMask", &WeaponController::soundReactionMask);
    type.Field("surfaceDetails", &WeaponController::surfaceDetails);
    type.Field("kickback", &WeaponController::kickback);
    type.Field("audioSource", &WeaponController::audioSource);
    // Hidden because a value entered here would not last: the first frame replaces it with the
    // inventory's count.
    type.Field("carryingBullets", &WeaponController::carryingBullets).Hidden();
    type.Field("inventorySettings", &WeaponController::inventorySettings);
    type.Field("weaponSettings", &WeaponController::weaponSettings);
    type.Field("aimingSettings", &WeaponController::aimingSettings);
    type.Field("bulletSettings", &WeaponController::bulletSettings);
    type.Field("kickbackSettings", &WeaponController::kickbackSettings);
    type.Field("muzzleFlashSettings", &WeaponController::muzzleFlashSettings);
    type.Field("audioSettings", &WeaponController::audioSettings);
    type.Field("animationSettings", &WeaponController::animationSettings);
    type.Field("npcReactionSettings", &WeaponController::npcReactionSettings);
    type.Field("bulletModelSettings", &WeaponController::bulletModelSettings);
    type.Field("shellEjectSettings", &WeaponController::shellEjectSettings);
    type.Method("EjectShell", &WeaponController::EjectShell);
}

}  // namespace Vorlun::Player
