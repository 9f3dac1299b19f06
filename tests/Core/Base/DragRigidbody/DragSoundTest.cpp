/*
 * Counts the clips played over two grabs, where each grab reaches the sound twice, once by direct
 * call and once by message. The type and the played flag are set before the first step, the
 * recorded audio calls are then cleared, and the number of `PlayClipAtPoint` calls is the result.
 * A separate test asks the type registry whether the played flag is saved.
 */
#include "Core/Base/DragRigidbody/DragSound.h"

#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Vorlun::Systems::DragSound;

// Two grabs, each reaching the sound as the drag component sends it to a prop whose first drag
// listener it is: the call, then the message.
struct DragSoundCase {
    std::string name;
    DragSound::DragSoundType type;
    bool playedBefore;  // restored from a save in which it had played
    int sounds;
};

class DragSoundTest : public testhost::EngineTest, public ::testing::WithParamInterface<DragSoundCase> {};

TEST_P(DragSoundTest, PlaysOncePerGrabAsItsTypeSays) {
    const DragSoundCase& c = GetParam();
    NewScene();
    engine::GameObject* crate = Spawn("Crate");
    auto* sound = crate->AddComponent<DragSound>();
    sound->soundType = c.type;
    sound->dragSound = std::make_shared<engine::AudioClip>();
    sound->isPlayed = c.playedBefore;
    Step();
    engine::AudioSystem::ClearCalls();
    for (int grab = 0; grab < 2; ++grab) {
        sound->OnRigidbodyDrag();
        crate->SendMessage("OnRigidbodyDrag");
        // The release readies a Default sound for the next grab; without it the second grab could
        // not be told from a repeat of the first.
        sound->OnRigidbodyRelease();
        crate->SendMessage("OnRigidbodyRelease");
    }
    EXPECT_EQ(static_cast<int>(engine::AudioSystem::CallsNamed("PlayClipAtPoint").size()), c.sounds);
}

// Two grabs make four arrivals. Default plays on the first of each pair, giving 2; Once plays on
// the very first, giving 1; a flag already set leaves 0.
INSTANTIATE_TEST_SUITE_P(Cases, DragSoundTest,
                         ::testing::Values(DragSoundCase{"default_every_grab", DragSound::DragSoundType::Default, false, 2},
                                           DragSoundCase{"once_first_grab_only", DragSound::DragSoundType::Once, false, 1},
                                           DragSoundCase{"once_spent_in_the_save", DragSound::DragSoundType::Once, true, 0}),
                         [](const ::testing::TestParamInfo<DragSoundCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST(DragSoundFields, ThePlayedFlagIsKeptByTheSaveGame) {
    // This test has no fixture to prepare the process, so it does so itself before it asks the
    // registry.
    testhost::EnsureProcessSetUp();
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Of<DragSound>();
    ASSERT_NE(type, nullptr);
    const engine::FieldInfo* played = type->FindField("isPlayed");
    // Stops the test here if the field is gone, as the next line reads through the pointer.
    ASSERT_NE(played, nullptr);
    EXPECT_TRUE(played->saveable);
}

}  // namespace
