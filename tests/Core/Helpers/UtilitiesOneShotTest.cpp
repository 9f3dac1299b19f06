/*
 * Checks that the one-shot helpers place a sound on a temporary object and that this object
 * removes itself once the clip has ended. The flat and the positional helper run through the same
 * parameterized test and differ only in the spatial blend. A call without a clip must log an error
 * and leave no audio source behind.
 */
#include "Core/Helpers/Utilities.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Runtime.h"
#include "tests/Host/TestHost.h"

#include <string>

namespace {

using Kestrane::Utility::Utilities;

struct OneShotCase {
    const char* name;
    // Picks the helper: PlayOneShot3D when true, PlayOneShot2D when false.
    bool positional;
    float spatialBlend;
};

class UtilitiesOneShotTest : public testhost::EngineTest, public ::testing::WithParamInterface<OneShotCase> {};

TEST_P(UtilitiesOneShotTest, PlaysOnANewObjectThatGoesAfterTheClip) {
    NewScene();
    const OneShotCase& c = GetParam();
    auto clip = engine::AudioClip::Create("thud", 0.5f);
    engine::AudioSource* source = c.positional ? Utilities::PlayOneShot3D({1, 2, 3}, clip, 0.4f)
                                               : Utilities::PlayOneShot2D({1, 2, 3}, clip, 0.4f);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->gameObject().name(), "OneShotAudio");
    EXPECT_TRUE(source->transform().position() == engine::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(source->spatialBlend, c.spatialBlend);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_EQ(source->clip, clip);
    EXPECT_TRUE(source->isPlaying());
    // The raw source pointer dangles once the object is destroyed, so the lifetime checks go
    // through a Ref.
    engine::Ref<engine::AudioSource> ref(source);
    // The clip lasts 0.5 s: at 0.4 s the object must still be there, at 0.6 s it must be gone.
    StepSeconds(0.4);
    EXPECT_TRUE(ref.IsValid());
    StepSeconds(0.2);
    EXPECT_FALSE(ref.IsValid());
}

INSTANTIATE_TEST_SUITE_P(Kinds, UtilitiesOneShotTest,
                         ::testing::Values(OneShotCase{"Flat", false, 0}, OneShotCase{"Positional", true, 1}),
                         [](const ::testing::TestParamInfo<OneShotCase>& info) { return std::string(info.param.name); });

class UtilitiesOneShotMissingTest : public testhost::EngineTest {};

TEST_F(UtilitiesOneShotMissingTest, WithoutAClipIsAnErrorAndMakesNothing) {
    // A new scene, so a source found at the end could only come from these calls.
    NewScene();
    EXPECT_EQ(Utilities::PlayOneShot2D({0, 0, 0}, nullptr, 1), nullptr);
    EXPECT_EQ(Utilities::PlayOneShot3D({0, 0, 0}, nullptr, 1), nullptr);
    EXPECT_EQ(logs.Errors().size(), 2u) << logs.Dump();
    EXPECT_EQ(engine::Runtime::Get().FindObjectOfType<engine::AudioSource>(true), nullptr);
}

}  // namespace
