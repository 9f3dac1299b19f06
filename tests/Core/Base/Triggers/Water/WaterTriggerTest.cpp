/*
 * Runs water volumes and the bank exit against a real player controller and physics steps. The
 * fixture builds one pool around the player; tests then move the pool, the props or the player and
 * step the scene so that overlaps are noticed, and read back HoldsPlayer, isInWater, the splash
 * clones and the WaterFoams list. Draining is triggered by the message "DestroyEvent". The exit
 * tests use no pool: they set isInWater by hand and call the exit's handler directly.
 */
#include "Core/Base/Triggers/Water/WaterTrigger.h"

#include "Core/Base/DragRigidbody/DraggableObject.h"
#include "Core/Base/Triggers/Water/WaterPlayerExit.h"
#include "tests/Core/Base/Player/PlayerFixture.h"
#include "tests/Host/CaseName.h"

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/WaterVolume.h"
#include "Engine/Rendering/ParticleSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Vorlun::Systems::DraggableObject;
using Vorlun::Systems::WaterPlayerExit;
using Vorlun::Systems::WaterTrigger;
using Movement = Vorlun::Player::PlayerController::MovementState;

// The moving player's scene with a shallow pool around the player (surface at y 0.5), its splash
// and foam templates, and room for props beside the player.
class WaterTriggerTest : public PlayerTest {
protected:
    void BuildWorld() override {
        splashTemplate = Spawn("Splash");
        // The templates stay inactive, so only copies of them can appear as splashes or foam.
        splashTemplate->SetActive(false);
        auto* foamObject = Spawn("FoamTemplate");
        foamObject->SetActive(false);
        foamTemplate = foamObject->AddComponent<engine::ParticleSystem>();
        foamTemplate->playOnAwake = false;
        pool = Pool("Pool", {0, 0.5f, 0});
    }

    // Builds a water volume whose surface is the object's own height, not the top of its box. For
    // the pool at y 0.5 the box spans y -2.5 to 1.5 (0.5 - 1, plus or minus 2) and reaches 4 to
    // each side, while SurfaceHeight gives 0.5.
    WaterTrigger* Pool(const std::string& name, engine::Vector3 at, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = Spawn(name, parent);
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = {0, -1, 0};
        box->size = {8, 4, 8};
        o->AddComponent<engine::WaterVolume>();
        auto* water = o->AddComponent<WaterTrigger>();
        water->WaterSplash = splashTemplate;
        water->WaterFoam = foamTemplate;
        water->enableWaterFoam = true;
        water->foamHeight = 0.1f;
        return water;
    }

    // A falling box of 0.5 m at `at`.
    engine::Rigidbody* Barrel(const std::string& name, engine::Vector3 at, bool draggable) {
        engine::GameObject* o = Spawn(name);
        o->transform().SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        auto* body = o->AddComponent<engine::Rigidbody>();
        // With buoyancy off the draggable box is not held up and can come to rest, which the foam
        // test needs. The draggable component is also what earns a prop its foam.
        if (draggable) o->AddComponent<DraggableObject>()->enableBuoyancy = false;
        return body;
    }

    // Counts live copies by their clone name, so the template "Splash" is left out, as are copies
    // already marked for destruction.
    int Splashes() const {
        int n = 0;
        for (const auto& o : engine::Runtime::Get().activeScene()->objects())
            if (o->name() == "Splash(Clone)" && !o->IsPendingDestroy()) ++n;
        return n;
    }

    engine::GameObject* splashTemplate = nullptr;
    engine::ParticleSystem* foamTemplate = nullptr;
    WaterTrigger* pool = nullptr;
};

TEST_F(WaterTriggerTest, ThePlayerInsideSwimsAtTheSurface) {
    Step(3);
    EXPECT_TRUE(pool->HoldsPlayer());
    EXPECT_TRUE(controller->isInWater);
    EXPECT_FLOAT_EQ(pool->SurfaceHeight(), 0.5f);

    // At x 40 the box covers 36 to 44, far from the player at the origin.
    pool->transform().SetPosition({40, 0.5f, 0});  // the water moves away from the player
    Step(3);
    EXPECT_FALSE(pool->HoldsPlayer());
    EXPECT_FALSE(controller->isInWater);
}

TEST_F(WaterTriggerTest, APlayerOnALadderInTheWaterIsNotInWater) {
    Step(3);
    ASSERT_TRUE(controller->isInWater);
    // The player still stands inside the pool; the ladder state alone must clear isInWater.
    controller->movementState = Movement::Ladder;
    Step(3);
    EXPECT_FALSE(controller->isInWater);
}

TEST_F(WaterTriggerTest, LeavingOneOfTwoOverlappingVolumesKeepsThePlayerInWater) {
    // Centred at x 1, this pool covers x -3 to 5 and the first covers -4 to 4, so the player is
    // inside both.
    WaterTrigger* second = Pool("SecondPool", {1, 0.5f, 0});
    Step(3);
    ASSERT_TRUE(pool->HoldsPlayer());
    ASSERT_TRUE(second->HoldsPlayer());

    pool->gameObject().SendMessage("DestroyEvent");
    // Checked before any step, so draining must not clear the flag even for a moment while another
    // volume holds the player.
    EXPECT_TRUE(controller->isInWater) << "the second volume still holds the player";
    EXPECT_FALSE(pool->gameObject().activeSelf());
    Step(3);
    EXPECT_TRUE(controller->isInWater);

    second->transform().SetPosition({40, 0.5f, 0});
    Step(3);
    EXPECT_FALSE(controller->isInWater);
}

TEST_F(WaterTriggerTest, DrainingAParentedTriggerDeactivatesTheSurfaceObject) {
    engine::GameObject* surface = Spawn("Surface");
    surface->transform().SetPosition({20, 2, 0});
    WaterTrigger* drained = Pool("Trigger", {20, 1, 0}, surface);
    // With isParent set, the surface height comes from the parent at y 2 and not from the trigger
    // at y 1. Draining then switches off the parent object and the trigger's own box.
    drained->isParent = true;
    EXPECT_FLOAT_EQ(drained->SurfaceHeight(), 2.0f);
    drained->gameObject().SendMessage("DestroyEvent");
    EXPECT_FALSE(surface->activeSelf());
    EXPECT_FALSE(drained->gameObject().GetComponent<engine::BoxCollider>()->enabled());
}

TEST_F(WaterTriggerTest, PropsLyingInTheWaterAtLoadMakeNoSplashButGetFoam) {
    // At y 0.3 the barrel is within the pool from the first step, so it counts as lying there and
    // not as falling in.
    Barrel("Barrel", {2, 0.3f, 2}, true);
    Step(10);
    EXPECT_EQ(Splashes(), 0);
    ASSERT_EQ(pool->WaterFoams.size(), 1u);

    // Splashes are held back at first; after 1.2 s canSplash must be true, or the drop below would
    // prove nothing.
    StepSeconds(1.2);
    ASSERT_TRUE(pool->canSplash);
    // The box bottom starts at 1.75 (2 - 0.25), above the trigger's top at 1.5, so the body enters
    // by falling.
    Barrel("Dropped", {-2, 2, -2}, false);
    RunUntil([this] { return Splashes() > 0; }, 60, "a splash");
    EXPECT_EQ(Splashes(), 1);
    EXPECT_EQ(pool->WaterFoams.size(), 1u) << "a plain body gets no foam";
}

TEST_F(WaterTriggerTest, KinematicAndGravityFreeBodiesMakeNoSplashAndGetNoFoam) {
    // Waits out the same initial period, so a missing splash is due to the bodies' flags.
    StepSeconds(1.2);
    engine::Rigidbody* kinematic = Barrel("Kinematic", {2, 2, 2}, true);
    kinematic->isKinematic = true;
    engine::Rigidbody* floating = Barrel("Floating", {-2, 2, 2}, true);
    floating->useGravity = false;
    Step();
    // Neither body would fall into the water by itself, so both are moved there once their flags
    // are set.
    kinematic->transform().SetPosition({2, 0.3f, 2});
    floating->transform().SetPosition({-2, 0.3f, 2});
    Step(10);
    EXPECT_EQ(Splashes(), 0);
    EXPECT_TRUE(pool->WaterFoams.empty());
}

TEST_F(WaterTriggerTest, FoamFollowsAMovingPropAndGoesWhenItLeaves) {
    engine::Rigidbody* barrel = Barrel("Barrel", {2, 0.3f, 2}, true);
    Step(30);
    ASSERT_EQ(pool->WaterFoams.size(), 1u);
    engine::ParticleSystem* foam = pool->WaterFoams[0].Foam.Get();
    ASSERT_NE(foam, nullptr);
    // The raw pointer dangles once the foam is destroyed; the Ref can still be asked whether its
    // target lives.
    const engine::Ref<engine::ParticleSystem> foamRef(foam);
    EXPECT_EQ(foam->gameObject().name(), "Foam_Barrel");
    EXPECT_FALSE(foam->isEmitting()) << "a prop at rest shows no foam";

    barrel->SetVelocity({3, 0, 0});
    Step();
    EXPECT_TRUE(foam->isEmitting());
    const engine::Vector3 at = barrel->transform().position();
    EXPECT_NEAR(foam->transform().position().x, at.x, 1e-4f);
    EXPECT_NEAR(foam->transform().position().z, at.z, 1e-4f);
    // The foam follows the prop in x and z, but its height stays at the surface plus foamHeight:
    // 0.5 + 0.1 = 0.6.
    EXPECT_NEAR(foam->transform().position().y, 0.6f, 1e-4f);

    Step(60);  // friction stops it
    EXPECT_FALSE(foam->isEmitting());
    EXPECT_EQ(pool->WaterFoams.size(), 1u) << "the foam object stays while the prop is inside";

    // x 20 is well past the pool's edge at 4.
    barrel->transform().SetPosition({20, 0.3f, 0});
    Step(3);
    EXPECT_TRUE(pool->WaterFoams.empty());
    EXPECT_FALSE(foamRef.IsValid()) << "leaving the water destroys the foam";
}

// A swimmer reaching the bank is carried to the exit, keeping one of its own coordinates.
struct ExitCase {
    std::string name;
    WaterPlayerExit::LerpWith lerpWith;
    // The target is the bank plus LerpOffset, (0, 2.5, 3.5), with one coordinate taken from the
    // player at (1, y, 0.5). Keeping x gives (1, 2.5, 3.5); keeping z gives (0, 2.5, 0.5), where
    // the bank's z and its offset play no part.
    engine::Vector3 expected;
};

class WaterPlayerExitTest : public PlayerTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(WaterPlayerExitTest, CarriesASwimmerToTheExit) {
    const ExitCase& c = GetParam();
    Step(3);
    // x and z differ from the bank's values, so the kept coordinate can be told from a carried
    // one.
    player->transform().SetPosition({1, RestY, 0.5f});
    engine::GameObject* bank = Spawn("Bank");
    bank->transform().SetPosition({0, 2, 3});
    auto* exit = bank->AddComponent<WaterPlayerExit>();
    exit->lerpWith = c.lerpWith;
    exit->LerpOffset = {0, 0.5f, 0.5f};

    Step();
    const engine::Vector3 before = player->transform().position();
    exit->OnTriggerEnter(*capsule);
    EXPECT_EQ(player->transform().position(), before) << "nobody in water, nothing moves";
    Step();
    // A small tolerance, since the controller may still shift the player slightly during a step.
    EXPECT_LT(engine::Distance(player->transform().position(), before), 0.05f);

    controller->isInWater = true;
    exit->OnTriggerEnter(*capsule);
    // The flag is cleared by the entry itself, before the glide has moved the player.
    EXPECT_FALSE(controller->isInWater);
    RunUntil([this, &c] { return engine::Distance(player->transform().position(), c.expected) < 0.06f; }, 600,
             "the glide to the exit");
}

INSTANTIATE_TEST_SUITE_P(Cases, WaterPlayerExitTest,
                         ::testing::Values(ExitCase{"keeps_x", WaterPlayerExit::LerpWith::PlayerX, {1, 2.5f, 3.5f}},
                                           ExitCase{"keeps_z", WaterPlayerExit::LerpWith::PlayerZ, {0, 2.5f, 0.5f}}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

}  // namespace
