/*
 * Checks that opening a door is a single act: OpenDoor slides the listed parts to their targets by
 * tweens, plays the clip once, takes the door off its layer and ends the highlight. SetUp builds a
 * door with two child leaves, fills the controller's items and switches the highlight on. The
 * tests then count active tweens, recorded PlayOneShot calls and log lines, which shows that a
 * repeated call adds nothing and that a lost part or audio source does not stop the rest.
 */
#include "Root/Doors/Scripts/DoorController.h"

#include "Root/Common/OutlineController.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Tween/Tweens.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

using Root::Common::OutlineController;
using Root::Doors::Scripts::DoorController;

// A highlighted two-leaf door on the interactable layer.
class DoorControllerTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        door = Spawn("Gate");
        door->SetLayer(8);
        door->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create("Steel"));
        outline = door->AddComponent<OutlineController>();
        outline->highlightMaterial = engine::Material::Create("Outline");
        source = door->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        left = Spawn("Left", door);
        right = Spawn("Right", door);
        // The targets in items are local positions, not offsets: from x = 1 the right leaf ends at
        // 2.5, where an offset would take it to 3.5.
        right->transform().SetLocalPosition({1, 0, 0});
        controller = door->AddComponent<DoorController>();
        controller->items = {{left, {-1.5f, 0, 0}}, {right, {2.5f, 0, 0}}};
        controller->clip = engine::AudioClip::Create("GateOpen", 3);
        // Lets the components go through their first frame before the highlight is switched on.
        Step();
        outline->EnableEffect();  // under the crosshair
    }

    static int OneShots() { return static_cast<int>(engine::AudioSystem::CallsNamed("PlayOneShot").size()); }

    engine::GameObject* door = nullptr;
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;
    OutlineController* outline = nullptr;
    engine::AudioSource* source = nullptr;
    DoorController* controller = nullptr;
};

TEST_F(DoorControllerTest, OpensOnceSlidingThePartsOverItsDurationAndLeavesTheCrosshair) {
    controller->OpenDoor();
    EXPECT_TRUE(controller->_isOpen);
    EXPECT_EQ(door->layer(), 0);
    EXPECT_FALSE(outline->isHighlighted);
    EXPECT_FALSE(outline->enabled());
    EXPECT_EQ(OneShots(), 1);
    EXPECT_EQ(engine::AudioSystem::CallsNamed("PlayOneShot")[0].clip, "GateOpen");
    const int tweens = engine::Tweens::ActiveCount();
    // One tween for each of the two parts.
    EXPECT_EQ(tweens, 2);

    // Only the range is checked, not the midpoint, so the easing curve is free to change.
    StepSeconds(1.0);  // half way: moving, not there
    EXPECT_LT(left->transform().localPosition().x, 0.0f);
    EXPECT_GT(left->transform().localPosition().x, -1.5f);
    controller->OpenDoor();  // again while opening: nothing new
    EXPECT_EQ(engine::Tweens::ActiveCount(), tweens);
    EXPECT_EQ(OneShots(), 1);

    // Makes 2.1 s in all, just past the 2 s slide; the parts must then stand exactly on their
    // targets.
    StepSeconds(1.1);
    EXPECT_EQ(left->transform().localPosition(), engine::Vector3(-1.5f, 0, 0));
    EXPECT_EQ(right->transform().localPosition(), engine::Vector3(2.5f, 0, 0));
    controller->OpenDoor();
    // Zero means the finished tweens are gone and the call on an open door started no new ones.
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
    EXPECT_EQ(OneShots(), 1);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(DoorControllerTest, AMissingPartOrSourceLosesOnlyItself) {
    engine::Destroy(source);
    engine::Destroy(left);
    // The destruction has to take effect before OpenDoor looks for the part and the source.
    Step();
    controller->OpenDoor();
    StepSeconds(2.1);
    // The left entry is still listed in items; its missing part costs one log line while the right
    // leaf travels the whole way.
    EXPECT_EQ(right->transform().localPosition(), engine::Vector3(2.5f, 0, 0));
    EXPECT_EQ(door->layer(), 0);
    EXPECT_EQ(logs.Count("has no part"), 1) << logs.Dump();
    EXPECT_EQ(logs.Count("no AudioSource on Gate"), 1);
}

}  // namespace
