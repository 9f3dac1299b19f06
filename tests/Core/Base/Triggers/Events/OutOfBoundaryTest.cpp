/*
 * Checks what OutOfBoundary does with things that fall into it: interactive items return to their
 * last floor position, the player's health drops to zero, and other objects are left alone.
 * OnTriggerEnter is called directly and the results are read straight afterwards without a frame
 * in between, so neither gravity nor collisions can alter them.
 */
#include "Core/Base/Triggers/Events/OutOfBoundary.h"

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/Player/HealthManager.h"

#include "Engine/Physics/Rigidbody.h"
#include "tests/Core/Base/Triggers/TriggerFixture.h"
#include "tests/Host/CaseName.h"

namespace {

using Vorlun::Systems::InteractiveItem;
using Vorlun::Systems::OutOfBoundary;

class OutOfBoundaryTest : public testtrig::TriggerTest {
protected:
    void SetUp() override {
        TriggerTest::SetUp();
        bounds = Volume("Bounds")->AddComponent<OutOfBoundary>();
        // Lifts returned items by half a unit, so a floor height of 1 comes back as 1.5.
        bounds->objTeleportOffset = {0, 0.5f, 0};
    }
    OutOfBoundary* bounds = nullptr;
};

struct FallCase {
    const char* name;
    bool withBody;
};

class FallenItem : public OutOfBoundaryTest, public ::testing::WithParamInterface<FallCase> {};

// Items with and without a rigid body come back at their last floor position plus the offset.
TEST_P(FallenItem, ComesBackAtItsLastFloorPositionAtRest) {
    auto* object = Spawn("Bottle");
    auto* collider = object->AddComponent<engine::BoxCollider>();
    auto* item = object->AddComponent<InteractiveItem>();
    item->lastFloorPosition = {2, 1, 3};
    // Stays null in the case without a body, which is why the velocity steps are conditional.
    engine::Rigidbody* body = GetParam().withBody ? object->AddComponent<engine::Rigidbody>() : nullptr;
    if (body) {
        // Gives the body motion to lose; starting from rest, the zero checks below would prove
        // nothing.
        body->SetVelocity({0, -9, 1});
        body->SetAngularVelocity({1, 2, 3});
    }
    // Far below the floor position, so an item that was not moved fails the height check.
    object->transform().SetPosition({2, -40, 3});

    bounds->OnTriggerEnter(*collider);

    const engine::Vector3 at = object->transform().position();
    EXPECT_FLOAT_EQ(at.x, 2);
    EXPECT_FLOAT_EQ(at.y, 1.5f);
    EXPECT_FLOAT_EQ(at.z, 3);
    if (body) {
        EXPECT_FLOAT_EQ(body->velocity().Magnitude(), 0);
        EXPECT_FLOAT_EQ(body->angularVelocity().Magnitude(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Items, FallenItem, ::testing::Values(FallCase{"WithBody", true}, FallCase{"WithoutBody", false}),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(OutOfBoundaryTest, ThePlayerDiesAtOnceOtherObjectsStay) {
    auto* health = player->AddComponent<Vorlun::Player::HealthManager>();
    health->Health = 80;
    // The collider sits on a child while the health is on the player itself, so the zone has to
    // look up the hierarchy from whatever touched it.
    auto* foot = Spawn("Foot", player)->AddComponent<engine::BoxCollider>();
    bounds->OnTriggerEnter(*foot);
    EXPECT_FLOAT_EQ(health->Health, 0);

    auto* rock = Spawn("Rock");
    // Has a collider but neither an InteractiveItem nor a player above it, so no rule applies and
    // it stays at -40.
    auto* rockCollider = rock->AddComponent<engine::BoxCollider>();
    rock->transform().SetPosition({0, -40, 0});
    bounds->OnTriggerEnter(*rockCollider);
    EXPECT_FLOAT_EQ(rock->transform().position().y, -40);
}

}  // namespace
