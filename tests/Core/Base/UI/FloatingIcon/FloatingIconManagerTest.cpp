/*
 * Tests when floating icons appear, fade and vanish as their items move, are hidden or are
 * destroyed. Configure gives the icon manager a prefab, a layer and a list of items; the tests
 * then move an item or a wall along the view axis, step the scene and look the icon up again
 * through GetIcon. Fading and removal are separate outcomes: a faded icon stays in
 * FloatingIconCache with alpha 0, a removed one is no longer found.
 */
#include "tests/Core/Base/Managers/MainScripts/GameManagerFixture.h"

#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Base/UI/FloatingIcon/FloatingIcon.h"

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Rendering/MeshRenderer.h"

using Vorlun::UI::FloatingIcon;

// The camera rig and the player stand at the origin looking along +z.
class FloatingIconManagerTest : public GameManagerTest {
protected:
    void Configure(Manager& /*m*/) override {
        auto* prefab = Panel("IconPrefab", false);
        prefab->AddComponent<engine::Image>();
        prefab->AddComponent<FloatingIcon>();
        icons->FloatingIconPrefab = prefab;
        icons->FloatingIconUI = Panel("IconLayer", true);
        // The camera is at the origin, so z is the distance to the item; 2.9 is near enough for an
        // icon.
        item = Item("Key", 2.9f);
        icons->FloatingIcons = {item, item};  // listed twice, one icon
    }
    engine::GameObject* Item(const std::string& name, float z) {
        engine::GameObject* o = Spawn(name);
        o->transform().SetPosition(engine::Vector3(0, 0, z));
        o->AddComponent<engine::BoxCollider>()->size = engine::Vector3(0.2f, 0.2f, 0.2f);
        o->AddComponent<engine::MeshRenderer>()->boundsSize = engine::Vector3(0.2f, 0.2f, 0.2f);
        // Points to the item made last. A test that calls Item again no longer reaches "Key"
        // through itemData.
        itemData = o->AddComponent<Vorlun::Systems::InteractiveItem>();
        return o;
    }
    void MoveTo(float z) {
        item->transform().SetPosition(engine::Vector3(0, 0, z));
        // Gives the manager time to notice the new distance before the caller looks.
        Step(2);
    }
    // Null both when the manager has no entry for the item and when the entry's icon is gone. Look
    // it up again after a step instead of keeping the pointer.
    FloatingIcon* Icon() const {
        const auto* pair = icons->GetIcon(item);
        return pair ? pair->Icon.Get() : nullptr;
    }
    // Dereferences the icon unchecked, so assert that Icon() is not null first.
    float Alpha() const { return Icon()->gameObject().GetComponent<engine::Image>()->color.a; }

    engine::GameObject* item = nullptr;
    Vorlun::Systems::InteractiveItem* itemData = nullptr;
};

TEST_F(FloatingIconManagerTest, DistanceBandsSpawnFadeAndRemove) {
    Step(2);
    ASSERT_NE(Icon(), nullptr);
    EXPECT_EQ(icons->FloatingIconCache.size(), 1u);
    StepSeconds(1);
    EXPECT_NEAR(Alpha(), 1, 1e-3);
    EXPECT_EQ(Icon()->FollowObject.Get(), item);

    // Distance 5 fades the icon but keeps its cache entry; distance 6 below drops the entry too.
    MoveTo(5);  // beyond keep: faded, kept
    StepSeconds(1);
    ASSERT_NE(Icon(), nullptr);
    EXPECT_TRUE(Icon()->outOfDistance);
    EXPECT_NEAR(Alpha(), 0, 1e-3);

    MoveTo(6);  // at remove distance: gone
    EXPECT_EQ(Icon(), nullptr);
    EXPECT_TRUE(icons->FloatingIconCache.empty());

    MoveTo(3);  // back in sight: a new icon
    EXPECT_NE(Icon(), nullptr);
}

class FloatingIconObstacleTest : public FloatingIconManagerTest {
protected:
    void Configure(Manager& m) override {
        // The base must run first: it creates the prefab, the layer and the item that the wall is
        // to hide.
        FloatingIconManagerTest::Configure(m);
        wall = Wall();
    }
    engine::GameObject* Wall() {
        engine::GameObject* w = Spawn("Wall");
        // Halfway between the camera and the item at 2.9, across the line of sight.
        w->transform().SetPosition(engine::Vector3(0, 0, 1.5f));
        w->AddComponent<engine::BoxCollider>()->size = engine::Vector3(2, 2, 0.1f);
        return w;
    }
    engine::GameObject* wall = nullptr;
};

TEST_F(FloatingIconObstacleTest, AnObstacleBlocksSpawningAndFadesAnExistingIcon) {
    Step(3);
    EXPECT_EQ(Icon(), nullptr);

    // Two units wide and centred at x 5, the wall now covers 4 to 6 and leaves the view along x 0
    // free.
    wall->transform().SetPosition(engine::Vector3(5, 0, 1.5f));
    Step(3);
    ASSERT_NE(Icon(), nullptr);
    StepSeconds(1);
    EXPECT_NEAR(Alpha(), 1, 1e-3);

    // The wall prevents a new icon, but one that exists is faded and kept.
    wall->transform().SetPosition(engine::Vector3(0, 0, 1.5f));
    StepSeconds(1);
    ASSERT_NE(Icon(), nullptr);
    EXPECT_TRUE(Icon()->outOfDistance);
    EXPECT_NEAR(Alpha(), 0, 1e-3);
}

TEST_F(FloatingIconObstacleTest, ATriggerVolumeInTheWayIsNoObstacle) {
    wall->GetComponent<engine::BoxCollider>()->isTrigger = true;
    Step(3);
    EXPECT_NE(Icon(), nullptr);
}

TEST_F(FloatingIconManagerTest, PauseHidesIconsAndFlagOffHoldsAlphaAtZero) {
    Step(2);
    ASSERT_NE(Icon(), nullptr);
    manager->OnPause(Pressed());
    EXPECT_FALSE(Icon()->isVisible);
    // One step is enough for alpha 0, so a pause hides the icon at once instead of fading it.
    Step();
    EXPECT_FLOAT_EQ(Alpha(), 0);
    // The same call ends the pause, and the icon is marked visible again.
    manager->OnPause(Pressed());
    EXPECT_TRUE(Icon()->isVisible);

    itemData->floatingIcon = false;
    StepSeconds(0.5);
    EXPECT_FALSE(Icon()->isVisible);
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_F(FloatingIconManagerTest, PickUpAndDisabledRendererRemoveOnlyTheirIcon) {
    engine::GameObject* other = Item("Coin", 2);
    icons->FloatingIcons.emplace_back(other);
    Step(2);
    ASSERT_NE(Icon(), nullptr);
    ASSERT_TRUE(icons->ContainsFloatingIcon(other));

    // Tells after the step whether the item was really destroyed, without touching the dead
    // pointer.
    engine::Ref<engine::GameObject> picked(item);
    icons->DestroySafely(item, true);
    Step();
    EXPECT_FALSE(picked.IsValid());
    EXPECT_TRUE(icons->ContainsFloatingIcon(other));
    EXPECT_EQ(icons->FloatingIconCache.size(), 1u);

    // The item itself still exists here; a disabled renderer is enough to remove its icon.
    other->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    Step();
    EXPECT_FALSE(icons->ContainsFloatingIcon(other));
    EXPECT_EQ(icons->GetIcon(other), nullptr);
    icons->SetIconVisible(other, false);  // no icon: nothing happens
}
