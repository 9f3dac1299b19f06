/*
 * Exercises a crate that loses health to damage and, once it runs out, gives way to an active copy
 * of a broken template, with optional vanishing pieces, blast and spawned contents. SetUp builds
 * the inactive template and the crate with its centre child, and each test sets its options before
 * dealing the breaking damage. Results are read from the scene itself: the copy found by name, the
 * rigid bodies found by type, the clips played and the lines logged.
 */
#include "Core/Base/DynamicObjects/BreakableObject.h"

#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/UI/FloatingIcon/FloatingIconManager.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Rigidbody.h"
#include "tests/Core/Base/Triggers/TriggerFixture.h"

namespace {

using Vorlun::Systems::BreakableObject;

class BreakableObjectTest : public testtrig::TriggerTest {
protected:
    void SetUp() override {
        TriggerTest::SetUp();
        // The broken copy's template: three loose pieces.
        brokenTemplate = Spawn("BrokenCrate");
        for (int i = 0; i < 3; ++i) {
            auto* piece = Spawn("Piece" + std::to_string(i), brokenTemplate);
            // The pieces sit at x = -1, 0 and 1, which gives the explosion test one piece on each
            // side of the centre and one exactly on it.
            piece->transform().SetLocalPosition({static_cast<float>(i) - 1, 0, 0});
            piece->AddComponent<engine::BoxCollider>();
            piece->AddComponent<engine::Rigidbody>()->useGravity = false;
        }
        // The template has three rigid bodies of its own. Kept inactive, they stay out of the
        // searches by type, so a count of 3 after the break means the copy's pieces alone.
        brokenTemplate->SetActive(false);

        crate = Spawn("Crate");
        crate->transform().SetPosition({4, 0, 2});
        crate->AddComponent<engine::BoxCollider>();
        breakable = crate->AddComponent<BreakableObject>();
        breakable->ObjectHealth = 30;
        breakable->BrokenPrefab = brokenTemplate;
        breakable->BreakSound = Clip("CrateBreak");
        center = Spawn("Center", crate);
        breakable->Center = center;
        Step();
    }

    // Instantiating appends "(Clone)" to the template's name, so this finds the copy and not the
    // template; it is null until the crate breaks.
    engine::GameObject* Copy() const { return engine::Runtime::Get().Find("BrokenCrate(Clone)"); }

    engine::GameObject* brokenTemplate = nullptr;
    engine::GameObject* crate = nullptr;
    engine::GameObject* center = nullptr;
    BreakableObject* breakable = nullptr;
};

TEST_F(BreakableObjectTest, ThirtyHealthBreaksOnTheSecondHitOfTwentyLaterHitsDoNothing) {
    crate->SendMessage("ApplyDamage", 20);
    EXPECT_TRUE(breakable->IsAlive());
    EXPECT_FLOAT_EQ(breakable->ObjectHealth, 10);
    EXPECT_TRUE(crate->activeSelf());
    EXPECT_EQ(Copy(), nullptr);

    // The second hit takes 20 from the remaining 10; health stops at 0 and does not go to -10.
    crate->SendMessage("ApplyDamage", 20);
    EXPECT_FALSE(breakable->IsAlive());
    EXPECT_FLOAT_EQ(breakable->ObjectHealth, 0);
    EXPECT_FALSE(crate->activeSelf());
    engine::GameObject* copy = Copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_FLOAT_EQ(copy->transform().position().x, 4);
    EXPECT_EQ(Played("CrateBreak"), 1);

    // The crate is inactive by now, so the component is called directly. A repeated break would
    // show as a second sound or as six rigid bodies.
    breakable->ApplyDamage(20);
    EXPECT_FLOAT_EQ(breakable->ObjectHealth, 0);
    EXPECT_EQ(Played("CrateBreak"), 1);
    EXPECT_EQ(engine::Runtime::Get().FindObjectsOfType<engine::Rigidbody>().size(), 3u);
}

TEST_F(BreakableObjectTest, WithoutATemplateItLogsAndStaysWhole) {
    breakable->BrokenPrefab = nullptr;
    // 40 is more than the 30 health, so the object counts as broken with health 0, yet it stays
    // active and silent because there is nothing to put in its place.
    breakable->ApplyDamage(40);
    EXPECT_EQ(logs.Count("[Breakable Object] Broken Prefab is missing!"), 1);
    EXPECT_TRUE(crate->activeSelf());
    EXPECT_TRUE(breakable->isBroken);
    EXPECT_FLOAT_EQ(breakable->ObjectHealth, 0);
    EXPECT_EQ(Played("CrateBreak"), 0);
}

TEST_F(BreakableObjectTest, PiecesVanishBetweenTenAndNineteenSecondsAndTheCopyWithThem) {
    breakable->DestroyPieces = true;
    breakable->ApplyDamage(30);
    engine::GameObject* copy = Copy();
    ASSERT_NE(copy, nullptr);
    StepSeconds(9.9);
    EXPECT_EQ(engine::Runtime::Get().FindObjectsOfType<engine::Rigidbody>().size(), 3u);
    // 9.9 s is just short of the earliest removal at ten; 9.3 s more makes 19.2 s, just past the
    // latest at nineteen.
    StepSeconds(9.3);
    EXPECT_TRUE(engine::Runtime::Get().FindObjectsOfType<engine::Rigidbody>().empty());
    EXPECT_EQ(Copy(), nullptr);
}

TEST_F(BreakableObjectTest, TheExplosionPushesThePiecesAwayFromTheCentre) {
    breakable->ExplosionEffect = true;
    breakable->ExplosionRadius = 5;
    breakable->UpwardsModifer = 0;
    breakable->ApplyDamage(30);
    Step(3);
    for (engine::Rigidbody* piece : engine::Runtime::Get().FindObjectsOfType<engine::Rigidbody>()) {
        // The crate stood at x = 4, so side is about -1, 0 or 1. Velocity times side is positive
        // only when the piece moves away from the centre; the middle piece has no side and is
        // skipped.
        const float side = piece->transform().position().x - 4;
        if (side == 0) continue;
        EXPECT_GT(piece->velocity().x * side, 0) << piece->gameObject().name();
    }
}

TEST_F(BreakableObjectTest, AnObjectInsideIsSpawnedThroughTheSaveGameAtTheCentre) {
    Spawn("Saves")->AddComponent<Vorlun::Systems::SaveGameHandler>();
    auto* icons = Spawn("Icons")->AddComponent<Vorlun::Systems::FloatingIconManager>();
    breakable->SpawnObjectInside = true;
    breakable->AddFloatingIcon = true;
    breakable->SpawnedRotation = {0, 90, 0};
    breakable->ObjectsInside.push_back({"fuse-guid", "Templates/Drop_Fuse"});
    // The centre is a child of the crate at (4, 0, 2), so this offset puts it at (4, 1, 2) in the
    // world. The y of 1 below shows that the spawn point is the centre and not the crate's origin.
    center->transform().SetLocalPosition({0, 1, 0});
    breakable->ApplyDamage(30);

    engine::GameObject* fuse = engine::Runtime::Get().Find("RS_Drop_Fuse");
    ASSERT_NE(fuse, nullptr);
    EXPECT_FLOAT_EQ(fuse->transform().position().x, 4);
    EXPECT_FLOAT_EQ(fuse->transform().position().y, 1);
    EXPECT_NEAR(fuse->transform().eulerAngles().y, 90, 1e-3);
    ASSERT_EQ(icons->FloatingIcons.size(), 1u);
    EXPECT_EQ(icons->FloatingIcons[0].Get(), fuse);
}

}  // namespace
