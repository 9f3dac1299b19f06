#include "Core/Base/ArmsItems/ItemSwitcher.h"
#include "Core/Base/ArmsItems/Weapon/MeleeController.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/SceneLoader.h"
#include "tests/Core/Base/ArmsItems/FakeHeldItem.h"
#include "tests/Core/Base/ArmsItems/Weapon/MeleeFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The rig's crowbar as the bundled player rig carries it: fourth held item of the switcher,
// MeleeItemID 2, reach 2 m, damage 20 to 34, the strike 0.3 s after the swing.
class MeleeCrowbarTest : public MeleeTest {
protected:
    static constexpr int CrowbarIndex = 3;

    void SetUp() override {
        MeleeTest::SetUp();
        // The base setup has already made a weapon. It is removed so that only the crowbar answers
        // to Fire, and melee is pointed at the new one below.
        engine::Destroy(&melee->gameObject());
        switcher = arms->AddComponent<Vorlun::Player::ItemSwitcher>();
        // These three are added first, which puts the crowbar at index 3 as CrowbarIndex expects.
        // Changing their number means changing that constant.
        for (const char* name : {"StunGun", "Flashlight", "Revolver"}) {
            auto* object = Spawn(name, arms);
            Spawn("Model", object)->SetActive(false);
            object->AddComponent<FakeHeldItem>();
            switcher->ItemList.push_back(object);
        }
        melee = MakeWeapon("Crowbar", arms);
        melee->MeleeItemID = 2;
        melee->HitDistance = 2;
        // The upper bound is left out when damage is drawn, so 35 gives at most 34.
        melee->AttackDamage = {20, 35};
        melee->HitWaitDelay = 0.3f;
        switcher->ItemList.push_back(&melee->gameObject());
        // Runs one frame so that the new components have started before a test selects an item.
        Step();
    }

    Vorlun::Player::ItemSwitcher* switcher = nullptr;
};

TEST_F(MeleeCrowbarTest, DrawnByTheSwitcherItStrikesWithinReachAfterTheDelayAndHidesAfterTheSwing) {
    // Centred at 1.8 m, its near face is at 1.55 m, inside the reach that ends at 2.3 m from the
    // camera.
    auto* nearTarget = Target("Zombie", 1.8f)->AddComponent<DamageRecorder>();
    switcher->SelectSwitcherItem(CrowbarIndex);
    ASSERT_EQ(switcher->currentItem, CrowbarIndex);
    ASSERT_TRUE(RunUntil([&] { return melee->isSelected; }, 60, "drawn"));

    engine::Input().Press(FireButton);
    Step();
    engine::Input().Release(FireButton);
    switcher->SelectSwitcherItem(CrowbarIndex);  // put away during the swing: waits for the clip
    // Together with the step above this is about 0.27 s after the swing, just short of the 0.3 s
    // delay; the next 0.1 s takes it past the strike.
    StepSeconds(0.25);
    EXPECT_TRUE(nearTarget->taken.empty());
    EXPECT_TRUE(melee->MeleeGO->activeSelf());
    StepSeconds(0.1);
    ASSERT_EQ(nearTarget->taken.size(), 1u);
    EXPECT_GE(nearTarget->taken[0], 20);
    EXPECT_LT(nearTarget->taken[0], 35);

    // An index of -1 means nothing is held. The switcher gets there from the single request made
    // during the swing, without being asked again.
    ASSERT_TRUE(RunUntil([&] { return switcher->currentItem == -1; }, 120, "put away"));
    EXPECT_FALSE(melee->MeleeGO->activeSelf());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The reach counts from the camera's near plane (0.3 m ahead), so the face at 2.55 m is beyond it.
TEST_F(MeleeCrowbarTest, OutOfReachIsNotStruck) {
    auto* farTarget = Target("Zombie", 2.8f)->AddComponent<DamageRecorder>();
    switcher->SelectSwitcherItem(CrowbarIndex);
    ASSERT_TRUE(RunUntil([&] { return melee->isSelected; }, 60, "drawn"));
    SwingOnce();
    StepSeconds(0.3);
    // Confirms that a swing took place, so the empty damage list is due to distance: 0.3 m plus 2
    // m of reach ends at 2.3 m.
    EXPECT_EQ(Swings(), 1);
    EXPECT_TRUE(farTarget->taken.empty());
}

// The field names the rig's data uses, read through the scene loader.
TEST_F(MeleeCrowbarTest, CrowbarAuthoredInDataLoadsEveryField) {
    engine::Assets::SetRoot(tempRoot);
    std::filesystem::create_directories(tempRoot / "Templates");
    std::filesystem::create_directories(tempRoot / "Animation");
    // The clips must exist before the template is instantiated, since it refers to them by path
    // without the .json ending.
    for (const char* clip : {"CrowbarDraw", "CrowbarHide", "CrowbarAttack"})
        std::ofstream(tempRoot / "Animation" / (std::string(clip) + ".json"))
            << R"({"type": "AnimationClip", "fields": {"length": 0.4, "wrapMode": 1}})";
    // References point to ids inside the template: MeleeGO to the child with id 2, audioSource to
    // component 0 of the root with id 1. The player control, script manager and camera are not
    // listed, because the weapon finds those itself.
    std::ofstream(tempRoot / "Templates" / "Crowbar.json") << R"({
        "id": 1, "name": "Crowbar",
        "components": [
            {"type": "AudioSource", "fields": {"playOnAwake": false}},
            {"type": "MeleeController", "fields": {
                "MeleeItemID": 2, "surfaceID": 2, "defaultSurfaceID": 0, "HitLayer": 257,
                "HitDistance": 2, "HitForce": 2, "HitWaitDelay": 0.3, "AttackDamage": {"x": 20, "y": 35},
                "SwayKickback": [4, -3, 0], "SwaySpeed": 0.1, "MeleeGO": {"$ref": 2},
                "DrawAnim": "CrowbarDraw", "DrawSpeed": 1.5, "HideAnim": "CrowbarHide", "HideSpeed": 1.5,
                "AttackAnim": "CrowbarAttack", "AttackSpeed": 1.2, "audioSource": {"$ref": 1, "comp": 0}}}],
        "children": [{"id": 2, "name": "Model", "active": false, "components": [
            {"type": "Animation", "fields": {"playAutomatically": false, "clips": [
                {"name": "CrowbarDraw", "clip": {"$asset": "Animation/CrowbarDraw"}},
                {"name": "CrowbarHide", "clip": {"$asset": "Animation/CrowbarHide"}},
                {"name": "CrowbarAttack", "clip": {"$asset": "Animation/CrowbarAttack"}}]}}]}]})";
    // Placed under the arms so that the search up the hierarchy can reach the player. This is a
    // second crowbar next to the one from setup, so the checks below read m and not melee.
    auto* crowbar = engine::SceneLoader::InstantiateTemplate("Templates/Crowbar", arms);
    ASSERT_NE(crowbar, nullptr) << logs.Dump();
    Step();
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
    auto* m = crowbar->GetComponent<Melee>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->MeleeItemID, 2);
    EXPECT_EQ(m->surfaceID, Vorlun::Systems::SurfaceID::TexOrTag);
    EXPECT_EQ(m->HitLayer, 257u);
    EXPECT_FLOAT_EQ(m->HitDistance, 2);
    EXPECT_FLOAT_EQ(m->HitWaitDelay, 0.3f);
    EXPECT_EQ(m->AttackDamage.x, 20);
    EXPECT_EQ(m->AttackDamage.y, 35);
    EXPECT_EQ(m->MeleeGO.Get(), crowbar->GetChild(0));
    EXPECT_EQ(m->audioSource.Get(), crowbar->GetComponent<engine::AudioSource>());
    EXPECT_EQ(m->playerControl.Get(), controller) << "found on the ancestor tagged Player";
    EXPECT_EQ(m->scriptManager.Get(), scripts);
    EXPECT_EQ(m->cam.Get(), camera);
    auto* animation = crowbar->GetChild(0)->GetComponent<engine::Animation>();
    ASSERT_EQ(m->anim.Get(), animation);
    EXPECT_FLOAT_EQ(animation->GetState("CrowbarDraw")->speed, 1.5f) << "clip speeds set at the first frame";
    EXPECT_FLOAT_EQ(animation->GetState("CrowbarAttack")->speed, 1.2f);
}

}  // namespace
