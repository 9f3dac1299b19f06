/*
 * Drives a WeaponController at 60 frames per second on a player rig assembled in code and checks
 * the results in the magazine, the inventory, the HUD, the recorded audio calls, the damage a
 * target takes and the log. A typical test hands out items, builds the gun while its object is
 * inactive so that its creation sees the fields, draws it, then works the trigger through
 * simulated mouse input. Frame counts stand for time, so a change to a timing in the weapon can
 * move the counts expected here. Table-driven suites run one test body over many cases, named by
 * their `name` field. The bullet tests use a smaller fixture without the rig and call the bullet's
 * collision handler directly.
 */
#include "Core/Base/ArmsItems/Weapon/WeaponController.h"

#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/ArmsItems/Weapon/Bullet.h"
#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/Player/Camera/StabilizeKickback.h"
#include "Core/Base/Player/Controller/PlayerFunctions.h"
#include "Core/Base/Player/DamageBehaviour.h"
#include "Core/Base/UI/Inventory/Inventory.h"
#include "Core/Interfaces/INPCReaction.h"
#include "Core/Scriptables/SurfaceDetailsScriptable.h"
#include "Root/Electricity/Scripts/ElectricityController.h"
#include "Root/Equipment/Scripts/EquipmentManager.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Assets.h"
#include "Engine/Input/InputActionAsset.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Platform/Cursor.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "tests/Core/Base/Managers/Input/InputHandlerTestFixture.h"
#include "tests/Core/Base/UI/Inventory/InventoryTestData.h"
#include "tests/Host/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Vorlun::Player::WeaponController;
using WeaponType = WeaponController::WeaponType;
using Root::Electricity::Scripts::ElectricityController;
using Root::Equipment::Scripts::EquipmentManager;
using Vorlun::Systems::Inventory;
using Vorlun::Systems::SurfaceDetails;
using Vorlun::Systems::SurfaceDetailsScriptable;

// These IDs match the database built in SetUp. MakeWeapon sets both of the weapon's IDs to -1,
// which matches neither item, so a test has to assign these to link the gun to the inventory.
constexpr int GunItem = 0;
constexpr int AmmoItem = 1;

// What a hit reaches until creatures exist: records every amount it is dealt.
class DamageRecorder : public Vorlun::Systems::DamageBehaviour {
public:
    // One entry per ApplyDamage call, in order: the size counts the hits and the values give their
    // amounts.
    std::vector<int> hits;
    void ApplyDamage(int damageAmount) override { hits.push_back(damageAmount); }
    // Stays true whatever has been dealt, so a target answers the fifth pellet of a shot just as
    // it did the first.
    bool IsAlive() override { return true; }
    static void Reflect(engine::TypeBuilder<DamageRecorder>& type) { type.Base<Vorlun::Systems::DamageBehaviour>(); }
};

// A creature's ears: every noise it is told of.
class Listener : public engine::Component, public Vorlun::Systems::INPCReaction {
public:
    // Holds the position of each noise; the test reads only how many there are.
    std::vector<engine::Vector3> noises;
    void HitReaction() override {}
    // The check sits inside the callback, so a gunshot reported as a close sound fails the running
    // test even though the test body never looks at the flag.
    void SoundReaction(engine::Vector3 position, bool closeSound) override {
        EXPECT_FALSE(closeSound);
        noises.push_back(position);
    }
};

// Builds one surface entry per pair, with the first string as both name and tag and the second as
// the clip of its only impact sound. Order matters, because a weapon's defaultSurfaceID is an
// index into this list: with Concrete first and Water second, 0 means Concrete. An empty list
// gives a database without entries, which is a different case from a weapon with no database at
// all.
std::shared_ptr<SurfaceDetailsScriptable> Database(const std::vector<std::pair<std::string, std::string>>& tagAndClip) {
    auto db = std::make_shared<SurfaceDetailsScriptable>();
    for (const auto& [tag, clip] : tagAndClip) {
        SurfaceDetails entry;
        entry.SurfaceName = tag;
        entry.SurfaceProperties.SurfaceTag = tag;
        entry.ImpactProperties.BulletmarkImpacts.push_back(engine::AudioClip::Create(clip, 0.1f));
        db->surfaceDetails.push_back(std::move(entry));
    }
    return db;
}

// The player rig in code: the registry with the zoom functions, the main camera looking down +z,
// the weapon kickback pivot and the arms; the scene's game manager (only its HUD references are
// read), its inventory, a ready input facade with mouse bindings and a locked cursor.
class WeaponControllerTest : public InputHandlerTest {
protected:
    void SetUp() override {
        InputHandlerTest::SetUp();
        // The registered name has its own prefix because the melee fixture registers another class
        // called DamageRecorder under a name of its own.
        engine::TypeRegistry::Get().Add<DamageRecorder>("WeaponTestDamageRecorder");
        engine::Input().AddDevice(engine::InputDeviceClass::Mouse);
        // The PC mask goes with the mouse added above: Press, Release and the aiming test all work
        // through mouse buttons. The mask is skipped when the facade has no asset.
        if (engine::InputActionAsset* asset = ReadyFacade()->Asset()) asset->SetBindingMask("PC");
        engine::Cursor::Instance().SetLockState(engine::Cursor::LockMode::Locked);

        auto* managerObject = Spawn("GameManager");
        // The manager is never activated afterwards; it serves as a holder for the HUD references
        // assigned below.
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<Vorlun::Systems::Vorlun_GameManager>();
        ammoPanel = Spawn("AmmoPanel");
        // Hidden from the start, so a test that finds the panel active knows that the weapon
        // showed it.
        ammoPanel->SetActive(false);
        manager->gamePanels.AmmoPanel = ammoPanel;
        bulletsText = Spawn("BulletsText")->AddComponent<engine::Text>();
        magazinesText = Spawn("MagazinesText")->AddComponent<engine::Text>();
        manager->userInterface.BulletsText = bulletsText;
        manager->userInterface.MagazinesText = magazinesText;
        crosshair = Spawn("Crosshair")->AddComponent<engine::Image>();
        manager->userInterface.Crosshair = crosshair;
        // The database only defines the two items. The stacks come from the tests, which call
        // testinv::Give before they build the gun.
        inventory = testinv::AddInventory(*Spawn("Inventory"),
                                          testinv::Database({{GunItem, Vorlun::Systems::ItemType::Weapon},
                                                             {AmmoItem, Vorlun::Systems::ItemType::Bullets}}));

        auto* player = Spawn("Player");
        player->SetTag("Player");
        auto* rigObject = Spawn("CameraRig", player);
        rig = rigObject->AddComponent<Vorlun::Systems::ScriptManager>();
        // Unlocked before the first frame. Switching ScriptGlobalState from off to on later makes
        // the weapon ignore input for half a second, and without this the first shots of the other
        // tests would fall into that wait.
        rig->ScriptEnabledGlobal = rig->ScriptGlobalState = true;
        functions = rigObject->AddComponent<Vorlun::Player::PlayerFunctions>();
        auto* cameraObject = Spawn("MainCamera", rigObject);
        rig->MainCamera = cameraObject->AddComponent<engine::Camera>();
        pivot = Spawn("WeaponKickback", cameraObject)->AddComponent<Vorlun::Player::StabilizeKickback>();
        arms = Spawn("Arms", cameraObject);
        EquipmentManager::Zeus().Level = 2;  // 40 damage
        // One frame lets the rig's components start before a test adds a gun to it.
        Step();
    }

    // Loads the bundled clip by its file name; the same name, such as Revolver_Fire, is what
    // Played compares later.
    static std::shared_ptr<engine::AudioClip> Clip(const char* name) {
        return engine::Assets::Load<engine::AudioClip>(std::string("Audio/Clips/") + name);
    }

    // A gun under the arms whose model (first child) carries an animator with the revolver's
    // controller, or `controller` when given (none: no animator). Created inactive so the editor
    // fields are in place before its creation runs.
    WeaponController* MakeWeapon(WeaponType type, const std::function<void(WeaponController&)>& configure = {},
                                 std::shared_ptr<engine::AnimatorController> controller = Revolver(),
                                 bool withAnimator = true) {
        // Repoints gunObject, model and weapon at the new gun, so the helpers below act on the gun
        // built last. A test that needs a second gun destroys the first one beforehand.
        gunObject = Spawn("Gun", arms);
        gunObject->SetActive(false);
        model = Spawn("Model", gunObject);
        // The gun begins put away. Drawing it activates the model, and hiding it ends with the
        // model inactive again, which is how the tests recognise a finished put-away.
        model->SetActive(false);
        if (withAnimator) model->AddComponent<engine::Animator>()->controller = std::move(controller);
        auto* w = gunObject->AddComponent<WeaponController>();
        w->weaponType = type;
        w->raycastMask = engine::Physics::AllLayers;
        w->kickback = pivot;
        w->audioSource = gunObject->AddComponent<engine::AudioSource>();
        // No inventory link by default: the gun neither mirrors its magazine into a stack nor
        // finds ammunition to reload from until a test sets the IDs.
        w->inventorySettings.weaponID = -1;
        w->inventorySettings.bulletsID = -1;
        w->audioSettings.soundFire = Clip("Revolver_Fire");
        w->audioSettings.soundEmpty = Clip("Revolver_Empty");
        // A stun gun draws on the electricity store. The 10 units per shot set here are the basis
        // of the levels in the stun cases, such as 15 going to 5.
        if (type == WeaponType::StunGun) {
            w->bulletType = WeaponController::BulletType::Electricity;
            w->weaponSettings.electricityConsuming = 10;
        }
        // Runs after the defaults, so a test can override any of them, and before activation, so
        // creation sees the result. The `model` member is already set and may be used inside the
        // callback, as the muzzle flash test does; the `weapon` member is not, so the callback has
        // to use its argument.
        if (configure) configure(*w);
        gunObject->SetActive(true);
        weapon = w;
        return w;
    }
    static std::shared_ptr<engine::AnimatorController> Revolver() {
        return engine::Assets::Load<engine::AnimatorController>("Animation/Revolver");
    }

    // Goes through the animated draw and allows it up to 240 frames, or 4 seconds. The extra frame
    // at the end lets the weapon update once as the selected item, which the reload tests need
    // since they expect isReloading straight after this call. A failed assertion leaves only this
    // helper, not the test that called it.
    void Draw() {
        weapon->OnSwitcherSelect();
        ASSERT_TRUE(RunUntil([&] { return weapon->isSelected; }, 60 * 4, "drawn"));
        Step();
    }
    // The button stays down over the following frames until Release lets it go, which is what the
    // held-trigger test relies on.
    void Press() { Hold("<Mouse>/leftButton"); }
    void Release() { Let("<Mouse>/leftButton"); }
    // One press and release, then enough frames for the fire timer to allow the next shot.
    void Tap() {
        Press();
        Step();
        Release();
        // Twelve frames are 0.2 s, twice the 0.1 s fire rate used in the fire mode test.
        Step(12);
    }

    // The box spans 3 units to each side of the line of fire and its front face lies at z = 4.5
    // (centre 5, depth 1). From a camera at the origin that covers about 33 degrees either way,
    // which leaves room for the spread of shotgun pellets.
    DamageRecorder* PlaceTarget(const std::string& tag = "Untagged") {
        auto* object = Spawn("Target");
        object->SetTag(tag);
        object->transform().SetPosition({0, 0, 5});
        object->AddComponent<engine::BoxCollider>()->size = {6, 6, 1};
        return object->AddComponent<DamageRecorder>();
    }
    ElectricityController* PlaceStore(float level) {
        auto* store = Spawn("Electricity")->AddComponent<ElectricityController>();
        Step();  // its start reads the stored level
        // Written after the frame above, because the store's start would replace a level set
        // earlier.
        store->ElectricityCurrentLevel = level;
        return store;
    }

    // Reads the inventory rather than the weapon's own carryingBullets, so the reload tests can
    // compare the two.
    int Carried() const {
        return testinv::Carried(*inventory, AmmoItem);
    }
    // Counts recorded calls of one audio function that played one clip; each match adds 1 through
    // the bool. The record reaches back to the last ClearCalls, so tests clear it after drawing to
    // leave out sounds made by the draw.
    static int Played(const std::string& call, const std::string& clip) {
        int n = 0;
        for (const auto& c : engine::AudioSystem::CallsNamed(call)) n += c.clip == clip;
        return n;
    }

    Vorlun::Systems::Vorlun_GameManager* manager = nullptr;
    engine::GameObject* ammoPanel = nullptr;
    engine::Text* bulletsText = nullptr;
    engine::Text* magazinesText = nullptr;
    engine::Image* crosshair = nullptr;
    Inventory* inventory = nullptr;
    Vorlun::Systems::ScriptManager* rig = nullptr;
    Vorlun::Player::PlayerFunctions* functions = nullptr;
    Vorlun::Player::StabilizeKickback* pivot = nullptr;
    engine::GameObject* arms = nullptr;
    // Null until MakeWeapon runs. After a test destroys gunObject, these three must not be used
    // until the next MakeWeapon sets them again.
    engine::GameObject* gunObject = nullptr;
    engine::GameObject* model = nullptr;
    WeaponController* weapon = nullptr;
};

// ---- Trigger

struct FireModeCase {
    const char* name;
    WeaponType type;
    // Inclusive bounds on the shots fired in one second with the trigger held. For automatic fire,
    // 0.1 s is 6 frames, so 60 frames give at most 10 shots. If rounding in the timer costs a
    // seventh frame per shot, firing on frames 1, 8 and so on up to 57 still gives 9, which is why
    // the case accepts a range instead of an exact count.
    int minShots;
    int maxShots;
};

class WeaponFireModeTest : public WeaponControllerTest, public ::testing::WithParamInterface<FireModeCase> {};

TEST_P(WeaponFireModeTest, HeldTriggerFiresOncePerPressOrEveryFireRate) {
    const FireModeCase& c = GetParam();
    MakeWeapon(c.type, [](WeaponController& w) {
        // Fifty rounds are far more than the highest count allowed, so an empty magazine can't be
        // what ends the firing.
        w.bulletSettings.bulletsInMag = 50;
        w.weaponSettings.fireRate = 0.1f;
    });
    Draw();
    Press();
    Step(60);  // one second held
    const int shots = 50 - weapon->bulletSettings.bulletsInMag;
    EXPECT_GE(shots, c.minShots);
    EXPECT_LE(shots, c.maxShots);
    // The pause after the release lets the weapon see the trigger up and the fire timer run out.
    // The following tap must then add exactly one shot in each mode, automatic included, as it
    // holds the button for a single frame.
    Release();
    Step(12);
    Tap();
    EXPECT_EQ(50 - weapon->bulletSettings.bulletsInMag, shots + 1) << "a new press fires again";
}

INSTANTIATE_TEST_SUITE_P(Modes, WeaponFireModeTest,
                         ::testing::Values(FireModeCase{"semi once per press", WeaponType::Semi, 1, 1},
                                           FireModeCase{"auto every fire rate", WeaponType::Auto, 8, 10},
                                           FireModeCase{"shotgun once per press", WeaponType::Shotgun, 1, 1}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

struct PelletCase {
    const char* name;
    WeaponType type;
    // Both cases ask for 5 rays, but only the shotgun may cast them all. Either way the shot uses
    // up one cartridge, so the magazine goes from 4 to 3.
    int bulletsPerShot;
    int expectedHits;
};

class WeaponPelletTest : public WeaponControllerTest, public ::testing::WithParamInterface<PelletCase> {};

TEST_P(WeaponPelletTest, OneCartridgeSoundAndKickForAllRays) {
    const PelletCase& c = GetParam();
    DamageRecorder* target = PlaceTarget();
    MakeWeapon(c.type, [&](WeaponController& w) {
        w.bulletSettings.bulletsInMag = 4;
        w.bulletSettings.bulletsPerMag = 4;
        w.bulletSettings.bulletsPerShot = c.bulletsPerShot;
        // A marker value: the pivot reports 9 as its return speed only if the shot handed over the
        // weapon's kick settings.
        w.kickbackSettings.kickReturnSpeed = 9;
    });
    Draw();
    engine::AudioSystem::ClearCalls();
    Tap();
    EXPECT_EQ(static_cast<int>(target->hits.size()), c.expectedHits);
    EXPECT_EQ(weapon->bulletSettings.bulletsInMag, 3);
    EXPECT_EQ(Played("PlayOneShot", "Revolver_Fire"), 1);
    EXPECT_FLOAT_EQ(pivot->ReturnSpeed(), 9.0f) << "the shot kicked the pivot";
}

INSTANTIATE_TEST_SUITE_P(Pellets, WeaponPelletTest,
                         ::testing::Values(PelletCase{"shotgun casts every pellet", WeaponType::Shotgun, 5, 5},
                                           PelletCase{"others cast one", WeaponType::Semi, 5, 1}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(WeaponControllerTest, TheMuzzleFlashShowsBrieflyAfterEachShot) {
    engine::MeshRenderer* flash = nullptr;
    engine::Light* light = nullptr;
    // The muzzle is created inside the callback so that the renderer and light are in place when
    // the weapon's creation runs. Both must be off before the gun is even drawn.
    MakeWeapon(WeaponType::Semi, [&](WeaponController& w) {
        w.bulletSettings.bulletsInMag = 3;
        auto* muzzle = Spawn("Muzzle", model);
        flash = muzzle->AddComponent<engine::MeshRenderer>();
        light = muzzle->AddComponent<engine::Light>();
        w.muzzleFlashSettings.enableMuzzleFlash = true;
        w.muzzleFlashSettings.muzzleRotation = {0, 0, 1};
        w.muzzleFlashSettings.muzzleFlash = flash;
        w.muzzleFlashSettings.muzzleLight = light;
    });
    EXPECT_FALSE(flash->enabled());
    EXPECT_FALSE(light->enabled());
    Draw();
    Press();
    Step();
    EXPECT_TRUE(flash->enabled()) << "shown in the frame of the shot";
    EXPECT_TRUE(light->enabled());
    Release();
    // Three frames are 0.05 s; by then the weapon itself has to have switched both off again.
    Step(3);
    EXPECT_FALSE(flash->enabled());
    EXPECT_FALSE(light->enabled());
}

TEST_F(WeaponControllerTest, InputIsIgnoredForHalfASecondAfterControlIsUnlocked) {
    MakeWeapon(WeaponType::Semi, [](WeaponController& w) { w.bulletSettings.bulletsInMag = 5; });
    Draw();
    // The weapon has to see a locked frame first, since it is the change back to unlocked that
    // starts the wait.
    rig->ScriptGlobalState = false;
    Step();
    rig->ScriptGlobalState = true;
    Press();
    Step(27);  // 0.45 s
    EXPECT_EQ(weapon->bulletSettings.bulletsInMag, 5);
    EXPECT_TRUE(weapon->inputWait);
    // 27 + 6 frames make 0.55 s, just past the half second. The button has been down all along, so
    // the press made during the wait fires once it is over, and only once because the gun is
    // semi-automatic: 5 becomes 4.
    Step(6);
    EXPECT_FALSE(weapon->inputWait);
    EXPECT_EQ(weapon->bulletSettings.bulletsInMag, 4);
}

TEST_F(WeaponControllerTest, AimingMovesTheModelAndTheZoomFollowsTheWeapon) {
    MakeWeapon(WeaponType::Semi, [](WeaponController& w) {
        w.aimingSettings.aimPosition = {0, -0.1f, 0.2f};
        w.aimingSettings.aimSpeed = 30;
        w.aimingSettings.zoomFOV = 35;
    });
    Draw();
    EXPECT_FLOAT_EQ(functions->ZoomFOV, 35.0f) << "the draw gives the camera the weapon's zoom";
    EXPECT_FLOAT_EQ(functions->ZoomSmooth, 10.0f);

    Hold("<Mouse>/rightButton");
    // This frame sets the aiming flag and the target position; the crosshair and the manager's
    // zoom flag are checked after one more frame.
    Step();
    EXPECT_TRUE(weapon->isAiming);
    EXPECT_EQ(weapon->distVector, (engine::Vector3{0, -0.1f, 0.2f}));
    Step();
    EXPECT_FALSE(crosshair->enabled()) << "the crosshair follows one frame later";
    EXPECT_TRUE(manager->isWeaponZooming);
    // The model moves towards distVector over several frames, so the test gives it half a second
    // and then compares within a tolerance instead of for equality.
    Step(30);
    EXPECT_LT((model->transform().localPosition() - weapon->distVector).Magnitude(), 0.01f);

    Let("<Mouse>/rightButton");
    Step();
    EXPECT_FALSE(weapon->isAiming);
    EXPECT_EQ(weapon->distVector, weapon->hipPosition);
    Step();
    EXPECT_TRUE(crosshair->enabled());
    EXPECT_FALSE(manager->isWeaponZooming);

    // Checked with no frame in between: the deselect call itself has to reset the zoom, without
    // waiting for the hide animation. A ZoomFOV of 0 means that no weapon zoom applies.
    weapon->OnSwitcherDeselect();
    EXPECT_FLOAT_EQ(functions->ZoomFOV, 0.0f) << "the put-away restores the camera's own zoom";
}

TEST_F(WeaponControllerTest, OnlyTheShotIsHeardByCreaturesInsideTheRadius) {
    // The collider sits on the body and the listener on a child of it, so a noise reaches the
    // creature only if the weapon searches below the object its radius check finds.
    auto creature = [&](const char* name, float z) {
        auto* body = Spawn(name);
        body->SetLayer(11);
        body->transform().SetPosition({30, 0, z});
        body->AddComponent<engine::SphereCollider>();
        return Spawn("Brain", body)->AddComponent<Listener>();
    };
    Listener* near = creature("Near", 0);
    Listener* far = creature("Far", 30);
    // Moves the body, and the listener's object follows as its child. The near creature ends up 10
    // units from the gun and the far one, at (30, 0, 30), about 42. The test leaves the reaction
    // radius at its default, which has to lie between the two.
    near->gameObject().parent()->transform().SetPosition({10, 0, 0});
    MakeWeapon(WeaponType::Semi, [](WeaponController& w) {
        w.bulletSettings.bulletsInMag = 1;
        // Bit 11 matches the layer given to the bodies above; creatures on other layers would not
        // be found.
        w.soundReactionMask = 1u << 11;
        w.npcReactionSettings.enableSoundReaction = true;
        // Gives the draw a sound of its own, so the single noise expected below also shows that
        // drawing the gun alerts nobody.
        w.audioSettings.soundDraw = Clip("Revolver_Empty");
    });
    Draw();
    Tap();
    Tap();  // empty: no noise
    EXPECT_EQ(near->noises.size(), 1u);
    EXPECT_TRUE(far->noises.empty());
}

// ---- Stun gun and the electricity store

struct StunCase {
    const char* name;
    // The gun fires whenever the level is above 0, even if less than a full charge is left, and
    // then takes its 10 units: 4 ends at -6. At 0 or below it refuses and the level stays as it
    // was. The magazine has no say in the decision.
    float level;
    int magazine;
    bool fires;
    float levelAfter;
};

class StunGunTest : public WeaponControllerTest, public ::testing::WithParamInterface<StunCase> {};

TEST_P(StunGunTest, FiresOnTheStoreWhateverTheMagazineHolds) {
    const StunCase& c = GetParam();
    ElectricityController* store = PlaceStore(c.level);
    DamageRecorder* target = PlaceTarget();
    MakeWeapon(WeaponType::StunGun, [&](WeaponController& w) { w.bulletSettings.bulletsInMag = c.magazine; });
    Draw();
    engine::AudioSystem::ClearCalls();
    Tap();
    EXPECT_FLOAT_EQ(store->ElectricityCurrentLevel, c.levelAfter);
    EXPECT_EQ(target->hits.size(), c.fires ? 1u : 0u);
    EXPECT_EQ(Played("PlayOneShot", "Revolver_Fire"), c.fires ? 1 : 0);
    EXPECT_EQ(Played("PlayOneShot", "Revolver_Empty"), c.fires ? 0 : 1);
    // A refused shot also leaves the magazine at 0, which shows in the last case: it starts with 3
    // rounds and a level of -5.
    if (!c.fires) {
        EXPECT_EQ(weapon->bulletSettings.bulletsInMag, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Store, StunGunTest,
                         ::testing::Values(StunCase{"charge left empty magazine", 15, 0, true, 5},
                                           StunCase{"last charge may end below zero", 4, 0, true, -6},
                                           StunCase{"store at zero", 0, 0, false, 0},
                                           StunCase{"store below zero with a full magazine", -5, 3, false, -5}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(WeaponControllerTest, OnlyTheStunGunReadsTheStoreAndAMissingStoreIsLoggedOnce) {
    // No store is placed in this test. Each tap must be refused with the empty sound, while the
    // message about the missing store appears just once for both.
    MakeWeapon(WeaponType::StunGun);
    Draw();
    engine::AudioSystem::ClearCalls();
    Tap();
    Tap();
    EXPECT_EQ(Played("PlayOneShot", "Revolver_Empty"), 2) << "refused, not crashed";
    EXPECT_EQ(logs.Count("no ElectricityController"), 1) << logs.Dump();
    EXPECT_FALSE(logs.Contains("singleton reference")) << logs.Dump();

    // Clearing the log means that the final check for errors covers only the semi-automatic gun.
    logs.Clear();
    engine::Destroy(gunObject);
    // Lets the removal of the first gun finish before another one is placed under the same arms.
    Step();
    MakeWeapon(WeaponType::Semi, [](WeaponController& w) { w.bulletSettings.bulletsInMag = 3; });
    Draw();
    Tap();
    EXPECT_EQ(weapon->bulletSettings.bulletsInMag, 2) << "a firearm needs no store";
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// ---- Damage and surfaces

struct DamageCase {
    const char* name;
    WeaponType type;
    // Without a database the weapon's pointer stays null and `entries` has no effect; with one,
    // `entries` chooses between a single Concrete entry and an empty list.
    bool database;
    bool entries;
    // An index into the surface list. The values 5 and -1 lie outside a list of one entry on
    // either side, and a hit must still deal its damage.
    int defaultSurfaceID;
};

class WeaponDamageTest : public WeaponControllerTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(WeaponDamageTest, EveryGunDealsTheUpgradesWholeValueWhateverTheSurfaceLookUpFinds) {
    const DamageCase& c = GetParam();
    // A whole part of a fractional upgrade value.
    EquipmentManager::Zeus().Level = 1;
    // The fraction is cut off, not rounded: 12.7 has to arrive as 12, whereas rounding would give
    // 13.
    EquipmentManager::Zeus().Levels.front().Value = 12.7f;
    // Only the stun gun needs the charge; placing the store in every case lets them share one
    // body.
    PlaceStore(100);
    DamageRecorder* target = PlaceTarget("Unknown");
    MakeWeapon(c.type, [&](WeaponController& w) {
        w.bulletSettings.bulletsInMag = 3;
        w.bulletSettings.defaultSurfaceID = c.defaultSurfaceID;
        w.bulletSettings.surfaceID = Vorlun::Systems::SurfaceID::Tag;
        w.bulletSettings.soundOnImpact = true;
        if (c.database)
            w.surfaceDetails = c.entries ? Database({{"Concrete", "ConcreteHit"}}) : Database({});
    });
    Draw();
    Tap();
    // Comparing the whole list also checks that there was exactly one hit. For the shotgun this
    // depends on bulletsPerShot being left at its default.
    EXPECT_EQ(target->hits, (std::vector<int>{12})) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, WeaponDamageTest,
    ::testing::Values(DamageCase{"semi without a database", WeaponType::Semi, false, false, 0},
                      DamageCase{"auto with an empty database", WeaponType::Auto, true, false, 0},
                      DamageCase{"shotgun default beyond the list", WeaponType::Shotgun, true, true, 5},
                      DamageCase{"stun gun negative default", WeaponType::StunGun, true, true, -1},
                      DamageCase{"semi default entry", WeaponType::Semi, true, true, 0}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

struct SurfaceCase {
    const char* name;
    const char* targetTag;
    bool databaseHasWater;
    const char* expectedClip;
};

class WeaponSurfaceTest : public WeaponControllerTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(WeaponSurfaceTest, WaterTaggedHitsUseTheWaterSurface) {
    const SurfaceCase& c = GetParam();
    // The tag is the only thing that can select the water surface here, so the three cases differ
    // in the tag and in whether the database has an entry for it.
    PlaceTarget(c.targetTag);
    MakeWeapon(WeaponType::Semi, [&](WeaponController& w) {
        w.bulletSettings.bulletsInMag = 3;
        w.bulletSettings.soundOnImpact = true;
        // An unusual volume, to show that the impact sound uses the weapon's setting.
        w.audioSettings.impactVolume = 0.5f;
        // Texture look-ups find nothing on a box without a renderer: the default or the tag decides.
        w.surfaceDetails = c.databaseHasWater ? Database({{"Concrete", "ConcreteHit"}, {"Water", "WaterHit"}})
                                              : Database({{"Concrete", "ConcreteHit"}});
    });
    Draw();
    engine::AudioSystem::ClearCalls();
    Tap();
    // Impact sounds are played at a point in the world while the shot itself uses PlayOneShot, so
    // this list holds the impact alone.
    const auto calls = engine::AudioSystem::CallsNamed("PlayClipAtPoint");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].clip, c.expectedClip);
    EXPECT_FLOAT_EQ(calls[0].volume, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Water, WeaponSurfaceTest,
                         ::testing::Values(SurfaceCase{"water tag with a water entry", "Water", true, "WaterHit"},
                                           SurfaceCase{"water tag without one takes the default", "Water", false,
                                                       "ConcreteHit"},
                                           SurfaceCase{"no match takes the default", "Untagged", true, "ConcreteHit"}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- Reload

struct ReloadCase {
    const char* name;
    int magazine;  // above 0: a reload started over with rounds left in the magazine
    // Each amount is given separately. With stacks of 3 and 2, one reload draws on a single stack:
    // 3 rounds are loaded and 2 stay carried.
    std::vector<int> ammoStacks;
    // When set, loaded rounds stay and only the gap is filled: 2 loaded and 10 carried give 2 + 4
    // = 6, with 6 left over. Otherwise the loaded rounds are lost and a whole magazine is
    // requested: 2 loaded and 3 carried end at 3, not 5.
    bool keep;
    int expectedMagazine;
    int expectedCarried;
};

class WeaponReloadTest : public WeaponControllerTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(WeaponReloadTest, ReloadTakesAtMostWhatIsCarried) {
    const ReloadCase& c = GetParam();
    testinv::Give(*inventory, GunItem, c.magazine);
    for (int amount : c.ammoStacks) testinv::Give(*inventory, AmmoItem, amount);
    MakeWeapon(WeaponType::Semi, [&](WeaponController& w) {
        w.inventorySettings.weaponID = GunItem;
        w.inventorySettings.bulletsID = AmmoItem;
        w.bulletSettings.bulletsPerMag = 6;
        w.bulletSettings.bulletsInMag = c.magazine;
        w.bulletSettings.keepReloadMagBullets = c.keep;
    });
    Draw();
    // With rounds loaded the draw starts no reload by itself, so these cases set the flag by hand
    // and toggle the component. The cases with an empty magazine are already reloading after the
    // draw if ammunition is carried.
    if (c.magazine > 0) {
        // Enabled again mid-reload: the reload starts over with what the magazine holds.
        weapon->isReloading = true;
        weapon->SetEnabled(false);
        weapon->SetEnabled(true);
    }
    ASSERT_TRUE(RunUntil([&] { return !weapon->isReloading; }, 60 * 3, "reloaded"));
    Step();
    EXPECT_EQ(weapon->bulletSettings.bulletsInMag, c.expectedMagazine);
    EXPECT_EQ(Carried(), c.expectedCarried);
    // The inventory can answer with a negative amount when there is no such stack; the weapon has
    // to show that as 0.
    EXPECT_EQ(weapon->carryingBullets, inventory->GetItemAmount(AmmoItem) < 0 ? 0 : inventory->GetItemAmount(AmmoItem));
    EXPECT_EQ(inventory->GetItemAmount(GunItem), c.expectedMagazine) << "the weapon's entry mirrors the magazine";
}

INSTANTIATE_TEST_SUITE_P(
    Carried, WeaponReloadTest,
    ::testing::Values(ReloadCase{"enough carried", 0, {20}, false, 6, 14},
                      ReloadCase{"fewer carried", 0, {4}, false, 4, 0},
                      ReloadCase{"fewer carried in two stacks", 0, {3, 2}, false, 3, 2},
                      ReloadCase{"keep with enough carried", 2, {10}, true, 6, 6},
                      ReloadCase{"keep with fewer carried", 2, {3}, true, 5, 0},
                      ReloadCase{"no keep drops the loaded rounds", 2, {3}, false, 3, 0},
                      ReloadCase{"nothing carried", 0, {}, false, 0, 0}),
    [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(WeaponControllerTest, AReloadStartedOverTakesTheAmmunitionOnce) {
    testinv::Give(*inventory, AmmoItem, 20);
    MakeWeapon(WeaponType::Semi, [](WeaponController& w) {
        w.inventorySettings.bulletsID = AmmoItem;
        w.bulletSettings.bulletsPerMag = 6;
    });
    Draw();
    ASSERT_TRUE(weapon->isReloading);
    // Ten frames in, the first reload is under way but hasn't taken any ammunition yet.
    Step(10);
    weapon->SetEnabled(false);
    weapon->SetEnabled(true);  // starts over, the first run must not finish as well
    ASSERT_TRUE(RunUntil([&] { return !weapon->isReloading; }, 60 * 3, "reloaded"));
    // Two more seconds give a leftover first run time to finish. If it also took its 6 rounds, 8
    // would remain carried instead of 14.
    Step(120);
    EXPECT_EQ(weapon->bulletSettings.bulletsInMag, 6);
    EXPECT_EQ(Carried(), 14);
}

TEST_F(WeaponControllerTest, AMagazineOfNoSizeNeverHoldsTheWeaponInAReload) {
    testinv::Give(*inventory, AmmoItem, 5);
    // bulletsPerMag is left unset. An empty magazine with rounds carried would otherwise reload at
    // once, but with no room in the magazine such a reload could never complete.
    MakeWeapon(WeaponType::Semi, [](WeaponController& w) { w.inventorySettings.bulletsID = AmmoItem; });
    Draw();
    Step(3);
    EXPECT_FALSE(weapon->isReloading);
    EXPECT_EQ(Carried(), 5);
    // Putting the gun away must still work, which a weapon stuck in a reload would prevent.
    weapon->OnSwitcherDeselect();
    ASSERT_TRUE(RunUntil([&] { return !model->activeSelf(); }, 60, "hidden"));
}

TEST_F(WeaponControllerTest, AnEmptyMagazineKeepsTheWeaponsStack) {
    testinv::Give(*inventory, GunItem, 2);
    // bulletsID stays at -1, so there is nothing to reload from once both rounds are gone.
    MakeWeapon(WeaponType::Semi, [](WeaponController& w) {
        w.inventorySettings.weaponID = GunItem;
        w.bulletSettings.bulletsInMag = 2;
        w.bulletSettings.bulletsPerMag = 6;
    });
    weapon->OnSwitcherActivate();  // shows the ammo panel
    Step();
    // Three taps against two rounds: the count has to stop at 0, and the stack must remain in the
    // inventory with an amount of 0 instead of being removed.
    Tap();
    Tap();
    Tap();
    EXPECT_EQ(weapon->bulletSettings.bulletsInMag, 0);
    EXPECT_TRUE(inventory->CheckItemInventory(GunItem));
    EXPECT_EQ(inventory->GetItemAmount(GunItem), 0);
    EXPECT_EQ(bulletsText->text(), "0");
    EXPECT_EQ(magazinesText->text(), "0");
    EXPECT_TRUE(ammoPanel->activeSelf());
    EXPECT_FALSE(weapon->isReloading) << "nothing carried, nothing to reload";
}

TEST_F(WeaponControllerTest, TriggerDuringAShotgunReloadKeepsTheShellsInserted) {
    testinv::Give(*inventory, AmmoItem, 10);
    MakeWeapon(WeaponType::Shotgun, [](WeaponController& w) {
        w.inventorySettings.bulletsID = AmmoItem;
        w.bulletSettings.bulletsPerMag = 4;
    });
    Draw();
    ASSERT_TRUE(weapon->isReloading) << "an empty magazine with shells carried reloads at once";
    // Shells go in one at a time, each taken from the inventory as it is inserted, so stopping at
    // 2 of 4 catches the reload halfway.
    ASSERT_TRUE(RunUntil([&] { return weapon->bulletSettings.bulletsInMag == 2; }, 60 * 4, "two shells"));
    Press();
    // The press only asks the reload to stop. It must not fire as well, or the magazine would end
    // at 1 instead of 2.
    Step();
    EXPECT_TRUE(weapon->interruptReload);
    Release();
    ASSERT_TRUE(RunUntil([&] { return !weapon->isReloading; }, 60 * 2, "interrupted"));
    Step(30);
    EXPECT_EQ(weapon->bulletSettings.bulletsInMag, 2);
    EXPECT_EQ(Carried(), 8);
    // The flag has to be cleared once the reload has ended, or it would cut the next one short.
    // The log check after it makes sure that no animator wait ran into its time limit on the way
    // out.
    EXPECT_FALSE(weapon->interruptReload);
    EXPECT_FALSE(logs.Contains("did not enter")) << logs.Dump();
}

// ---- Animator waits

struct WaitCase {
    const char* name;
    WeaponType type;
    // The animator states the weapon waits for during one draw, reload and hide; each must be
    // reported missing exactly once.
    std::vector<const char*> states;
};

class WeaponStateWaitTest : public WeaponControllerTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WeaponStateWaitTest, WaitsOnMissingStatesEndAfterTheLimit) {
    const WaitCase& c = GetParam();
    // A controller without a single named state: no wait is ever answered.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->layers.resize(1);
    controller->layers[0].name = "Base Layer";
    controller->layers[0].states.resize(1);
    controller->layers[0].states[0].name = "Idle";
    controller->layers[0].states[0].loop = true;
    controller->layers[0].states[0].length = 1;
    ASSERT_TRUE(controller->Resolve());
    testinv::Give(*inventory, AmmoItem, 10);
    MakeWeapon(
        c.type,
        [](WeaponController& w) {
            w.inventorySettings.bulletsID = AmmoItem;
            // Room for one round means a single insertion for the shotgun, so its Insert state is
            // waited for, and logged, only once.
            w.bulletSettings.bulletsPerMag = 1;
        },
        controller);
    // The wait limit converted to frames, with 10 spare. The reload below gets three times as many
    // because the shotgun waits for Before, Insert and After in turn.
    const int limitFrames = static_cast<int>(WeaponController::StateWaitLimit * 60) + 10;
    weapon->OnSwitcherSelect();
    ASSERT_TRUE(RunUntil([&] { return weapon->isSelected; }, limitFrames, "drawn"));
    Step();
    ASSERT_TRUE(RunUntil([&] { return !weapon->isReloading; }, limitFrames * 3, "reloaded"));
    // A wait that runs out must not abandon the reload: the round still has to be loaded.
    EXPECT_EQ(weapon->bulletSettings.bulletsInMag, 1);
    weapon->OnSwitcherDeselect();
    ASSERT_TRUE(RunUntil([&] { return !model->activeSelf(); }, limitFrames, "hidden"));
    EXPECT_FALSE(weapon->isSelected);
    for (const char* state : c.states)
        EXPECT_EQ(logs.Count(std::string("did not enter \"") + state + "\""), 1) << state << "\n" << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(States, WeaponStateWaitTest,
                         ::testing::Values(WaitCase{"magazine", WeaponType::Semi, {"Draw", "Reload", "Hide"}},
                                           WaitCase{"shotgun", WeaponType::Shotgun,
                                                    {"Draw", "Before", "Insert", "After", "Hide"}}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(WeaponControllerTest, WithoutAnAnimatorTheWeaponDrawsAndHidesAtOnceAndSaysSoOnce) {
    // The null controller goes unused here, as the last argument leaves out the animator
    // altogether. Drawing and hiding each get 5 frames, and the two together may log the missing
    // animator only once.
    MakeWeapon(WeaponType::Semi, {}, nullptr, false);
    weapon->OnSwitcherSelect();
    ASSERT_TRUE(RunUntil([&] { return weapon->isSelected; }, 5, "drawn"));
    weapon->OnSwitcherDeselect();
    ASSERT_TRUE(RunUntil([&] { return !model->activeSelf(); }, 5, "hidden"));
    EXPECT_EQ(logs.Count("no Animator on the model"), 1) << logs.Dump();
}

TEST_F(WeaponControllerTest, AnInstantHideDuringTheDrawLeavesTheWeaponReadyToDrawAgain) {
    MakeWeapon(WeaponType::Semi);
    weapon->OnSwitcherSelect();
    // Far enough to have the draw running but not finished. The second that follows gives a draw
    // that wasn't stopped the chance to select the weapon after all.
    Step(5);
    weapon->OnSwitcherDeactivate();
    Step(60);
    EXPECT_FALSE(weapon->isSelected) << "the stopped draw must not finish later";
    EXPECT_FALSE(model->activeSelf());
    Draw();
    EXPECT_TRUE(model->activeSelf());
}

// ---- Save

TEST_F(WeaponControllerTest, SaveBlockRoundTrip) {
    MakeWeapon(WeaponType::Semi, [](WeaponController& w) { w.bulletSettings.bulletsInMag = 4; });
    weapon->OnSwitcherActivate();
    const auto saved = weapon->OnSave();
    ASSERT_EQ(saved.size(), 2u);
    nlohmann::ordered_json token = nlohmann::ordered_json::object();
    // Turns the saved pairs into the JSON object that OnLoad expects, whatever type each value
    // has. The key is copied into the lambda by name because structured bindings can't be captured
    // directly before C++20.
    for (const auto& [key, value] : saved)
        std::visit([&, k = key](const auto& v) { token[k] = v; }, value);
    EXPECT_EQ(token["bulletsInMag"].get<double>(), 4.0);
    EXPECT_EQ(token["uiShown"].get<bool>(), true);

    // Hides the panel and empties the magazine, so the checks after the load can pass only if
    // OnLoad restores both.
    weapon->OnSwitcherDeactivate();
    EXPECT_FALSE(ammoPanel->activeSelf());
    weapon->bulletSettings.bulletsInMag = 0;
    weapon->OnLoad(token);
    EXPECT_EQ(weapon->bulletSettings.bulletsInMag, 4);
    EXPECT_TRUE(weapon->uiShown);
    EXPECT_TRUE(ammoPanel->activeSelf());
}

struct BadSaveCase {
    const char* name;
    const char* json;
    // The magazine starts at 3, so 3 means that the saved value was ignored. Numbers outside the
    // range are clamped instead: -5 becomes 0 and 1e300 becomes the largest int.
    int expected;
    // True only where the data has the wrong type. Clamped numbers and missing keys are accepted
    // without an error.
    bool logged;
};

class WeaponBadSaveTest : public WeaponControllerTest, public ::testing::WithParamInterface<BadSaveCase> {};

TEST_P(WeaponBadSaveTest, BrokenValuesLoseOnlyThemselves) {
    const BadSaveCase& c = GetParam();
    MakeWeapon(WeaponType::Semi, [](WeaponController& w) { w.bulletSettings.bulletsInMag = 3; });
    weapon->OnLoad(nlohmann::ordered_json::parse(c.json));
    EXPECT_EQ(weapon->bulletSettings.bulletsInMag, c.expected);
    // No case holds a usable uiShown, so it has to stay false; the text "yes" must not count as
    // true.
    EXPECT_FALSE(weapon->uiShown);
    EXPECT_EQ(!logs.Errors().empty(), c.logged) << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(Values, WeaponBadSaveTest,
                         ::testing::Values(BadSaveCase{"text", R"({"bulletsInMag": "six", "uiShown": "yes"})", 3, true},
                                           BadSaveCase{"negative", R"({"bulletsInMag": -5})", 0, false},
                                           BadSaveCase{"huge", R"({"bulletsInMag": 1e300})", 2147483647, false},
                                           BadSaveCase{"not an object", R"([1, 2])", 3, true},
                                           BadSaveCase{"missing keys", R"({})", 3, false}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// ---- The visual bullet

class BulletTest : public testhost::EngineTest {
protected:
    // Sets the fields while the object is inactive, so the bullet's creation sees them. The
    // default lifetime of 2 seconds outlasts the few frames of the other tests, so a bullet that
    // vanishes there was ended by something else.
    Vorlun::Player::Bullet* Fire(bool raycastCheck, float timeAlive = 2) {
        bulletObject = Spawn("Bullet");
        bulletObject->SetActive(false);
        auto* b = bulletObject->AddComponent<Vorlun::Player::Bullet>();
        b->raycastCheck = raycastCheck;
        b->checkMask = engine::Physics::AllLayers;
        b->timeAlive = timeAlive;
        bulletObject->SetActive(true);
        watch = bulletObject;
        return b;
    }
    // Asks the weak reference, since the raw bulletObject pointer can't tell whether its object
    // still exists. It refers to the bullet fired last.
    bool Gone() const { return !watch.IsValid(); }

    engine::GameObject* bulletObject = nullptr;
    engine::Ref<engine::GameObject> watch;
};

TEST_F(BulletTest, EndsAfterItsLifetime) {
    // Half a second is 30 frames: after 20 the bullet must still be there, and the next 30 take it
    // well past its end.
    Fire(false, 0.5f);
    Step(20);
    EXPECT_FALSE(Gone());
    ASSERT_TRUE(RunUntil([&] { return Gone(); }, 30, "bullet gone"));
}

TEST_F(BulletTest, RaycastCheckEndsItAtTheFirstThingOnItsPath) {
    auto* wall = Spawn("Wall");
    wall->transform().SetPosition({0, 0, 2});
    // The wall fills z = 1.9 to 2.1. The step from 0.5 to 1.5 stays in front of it, while the one
    // from 1.5 to 3 jumps clean over it, so only a cast between the two positions can notice the
    // wall.
    wall->AddComponent<engine::BoxCollider>()->size = {4, 4, 0.2f};
    Fire(true);
    bulletObject->transform().SetPosition({0, 0, 0.5f});  // placed by the weapon after its creation
    Step();
    bulletObject->transform().SetPosition({0, 0, 1.5f});
    Step();
    EXPECT_FALSE(Gone()) << "nothing between the two positions";
    bulletObject->transform().SetPosition({0, 0, 3});
    Step(2);
    EXPECT_TRUE(Gone());
}

TEST_F(BulletTest, ACollisionEndsItUnlessWithThePlayerOrWhileCasting) {
    auto* player = Spawn("Player");
    player->SetTag("Player");
    auto* crate = Spawn("Crate");
    // Collisions are filled in by hand and passed straight to the handler, so neither the player
    // nor the crate needs a collider.
    engine::Collision withPlayer;
    withPlayer.gameObject = player;
    engine::Collision withCrate;
    withCrate.gameObject = crate;

    Vorlun::Player::Bullet* casting = Fire(true);
    casting->OnCollisionEnter(withCrate);
    Step(2);
    EXPECT_FALSE(Gone()) << "a casting bullet ends by its cast alone";

    // From here on Gone refers to this second bullet. The player comes first because the collision
    // with the crate ends it.
    Vorlun::Player::Bullet* plain = Fire(false);
    plain->OnCollisionEnter(withPlayer);
    Step(2);
    EXPECT_FALSE(Gone());
    plain->OnCollisionEnter(withCrate);
    Step(2);
    EXPECT_TRUE(Gone());
}

// ---- The rig's revolver

// The revolver as the player rig carries it: the switcher on the arms, the weapon object with its
// audio source, the model as its first child with the animator (the bundled revolver controller,
// whose states carry the relay) and the HUD references; drawn, fired, put away and drawn again
// through the switcher.
TEST_F(WeaponControllerTest, RevolverOnTheRigDrawsFiresHidesAndDrawsAgain) {
    auto* switcher = arms->AddComponent<Vorlun::Player::ItemSwitcher>();
    DamageRecorder* target = PlaceTarget();
    // Matches the 6 rounds loaded below. No ammunition is given, so nothing can refill the
    // magazine and the shots can be counted straight from it.
    testinv::Give(*inventory, GunItem, 6);
    MakeWeapon(WeaponType::Semi, [](WeaponController& w) {
        w.inventorySettings.weaponID = GunItem;
        w.inventorySettings.bulletsID = AmmoItem;
        w.bulletSettings.bulletsPerMag = 6;
        w.bulletSettings.bulletsInMag = 6;
        w.npcReactionSettings.enableSoundReaction = true;
    });
    // The gun becomes index 0 of the switcher, the index used in all the calls below.
    switcher->ItemList.push_back(gunObject);
    Step();

    switcher->ActivateItem(0);
    Step(12);  // the first shot waits one fire rate from creation
    EXPECT_TRUE(ammoPanel->activeSelf());
    engine::AudioSystem::ClearCalls();
    Tap();
    EXPECT_EQ(Played("PlayOneShot", "Revolver_Fire"), 1);
    // The 40 follows from the equipment level 2 set in SetUp.
    EXPECT_EQ(target->hits, (std::vector<int>{40}));
    EXPECT_EQ(bulletsText->text(), "5");
    EXPECT_EQ(inventory->GetItemAmount(GunItem), 5);

    switcher->SelectSwitcherItem(0);  // the held index: put away with the hide animation
    // The switcher reports -1 once nothing is held, and by then the weapon must have finished
    // hiding.
    ASSERT_TRUE(RunUntil([&] { return switcher->currentItem == -1; }, 60 * 2, "put away"));
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(weapon->isSelected);

    switcher->SelectSwitcherItem(0);
    ASSERT_TRUE(RunUntil([&] { return weapon->isSelected; }, 60 * 2, "drawn again"));
    EXPECT_TRUE(model->activeSelf());
    Step();
    Tap();
    // Two shots from 6 rounds, one before and one after the put-away, so the magazine kept its
    // count while the gun was hidden.
    EXPECT_EQ(weapon->bulletSettings.bulletsInMag, 4);
    EXPECT_FALSE(logs.Contains("did not enter")) << logs.Dump();
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
