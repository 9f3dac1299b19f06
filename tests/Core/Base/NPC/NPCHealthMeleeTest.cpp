#include "tests/Core/Base/ArmsItems/Weapon/MeleeFixture.h"
#include "tests/Core/Base/NPC/NPCHealthFixture.h"

#include <gtest/gtest.h>

namespace {

using NPCHealthMeleeTest = MeleeTest;

// The swing's ray meets the spine, two bodies below the creature's root: the bones above it carry
// body parts too, but one swing is one hit on the creature.
TEST_F(NPCHealthMeleeTest, ASwingOnABoneDeepInTheRagdollHitsTheCreatureOnce) {
    npctest::Floor();
    npctest::Creature c = npctest::BuildCreature({0, 0.1f, 1.5f}, [](npctest::Creature& cr) {
        cr.health->Health = cr.health->MaxHealth = 100;
    });
    melee->AttackDamage = {10, 11};
    Step();
    ASSERT_EQ(c.health->bodyParts.size(), 4u);
    ASSERT_TRUE(c.spine->GetComponent<Vorlun::Systems::NPCBodyPart>());

    Draw();
    SwingOnce();
    EXPECT_EQ(c.health->Health, 90);
    EXPECT_EQ(c.brain->hits, 1);
    EXPECT_EQ(c.listener->hits, 1);
}

}  // namespace
