// The run-time glide back and the clickable part of an examined object.
#include "Core/Base/Interact/ExamineObjectAnimation.h"
#include "Core/Base/Interact/ObjectPutter.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/WrapMode.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Rigidbody.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

using Vorlun::Systems::ExamineObjectAnimation;
using Vorlun::Systems::ObjectPutter;
using Json = nlohmann::ordered_json;

// Asked lengths in seconds of the two glides. They are set apart so that a moment exists in which
// one has ended and the other still runs.
struct GlideCase {
    const char* name;
    float positionTime;
    float rotationTime;
};

class ObjectPutterTest : public testhost::EngineTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(ObjectPutterTest, TheBodyGetsItsFlagsBackOnlyAfterBothGlides) {
    const GlideCase& c = GetParam();
    engine::GameObject* object = Spawn("Crate");
    object->transform().SetPosition({0, 1, 0.4f});
    auto* box = object->AddComponent<engine::BoxCollider>();
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;  // as examine mode holds it
    body->useGravity = false;
    const engine::Vector3 place{2, 0, 3};
    const engine::Quaternion facing = engine::Quaternion::Euler(0, 90, 0);

    auto* putter = object->AddComponent<ObjectPutter>();
    // The list pairs the object with the flags it gets back, {false, true}: not kinematic, with
    // gravity. They are the opposite of what the body holds now, so the checks at the end can't
    // pass by leaving the body alone.
    putter->Put(place, facing, c.positionTime, c.rotationTime, {{object, {false, true}}});
    EXPECT_FALSE(box->enabled()) << "no collisions during the glide";

    const float shorter = std::min(c.positionTime, c.rotationTime);
    const float longer = std::max(c.positionTime, c.rotationTime);
    // With both times 0 there is no moment between the two ends, so that case goes straight to the
    // final checks.
    if (longer > 0) {
        StepSeconds(shorter + (longer - shorter) / 2);
        EXPECT_TRUE(putter->isOnPosition || putter->isOnRotation);
        EXPECT_FALSE(putter->isOnPosition && putter->isOnRotation);
        EXPECT_TRUE(body->isKinematic) << "one glide still runs";
        EXPECT_FALSE(box->enabled());
    }
    ASSERT_TRUE(RunUntil([&] { return putter->isOnPosition && putter->isOnRotation; }, 60, "both glides"));
    EXPECT_NEAR((object->transform().position() - place).Magnitude(), 0, 1e-5f);
    EXPECT_NEAR(engine::Quaternion::Angle(object->transform().rotation(), facing), 0, 1e-2f);
    // Both glides have ended here, yet the body is still held. The flags come back in the frame
    // after, which is why a single step parts this check from the ones below.
    EXPECT_TRUE(body->isKinematic);
    Step();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(object->GetComponent<ObjectPutter>(), nullptr) << "it removes itself";
}

// The same two times are swapped between the first two cases, so each glide is once the one that
// lasts. The third covers a put-back without any glide.
INSTANTIATE_TEST_SUITE_P(Times, ObjectPutterTest,
                         ::testing::Values(GlideCase{"RotationLasts", 0.2f, 0.5f}, GlideCase{"PositionLasts", 0.5f, 0.2f},
                                           GlideCase{"NoTime", 0, 0}),
                         [](const ::testing::TestParamInfo<GlideCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

class ExamineObjectAnimationTest : public testhost::EngineTest {
protected:
    // Builds an object with two clips of 0.5 s that play once and stop. The clips hold no curves,
    // since the tests look at which clip plays and not at movement. The name lets one test use two
    // lids side by side.
    ExamineObjectAnimation* Lid(const char* name = "Lid") {
        engine::GameObject* object = Spawn(name);
        auto* animation = object->AddComponent<engine::Animation>();
        for (const char* clipName : {"Open", "Close"}) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->length = 0.5f;
            clip->wrapMode = engine::WrapMode::Once;
            animation->AddClip(clip, clipName);
        }
        auto* lid = object->AddComponent<ExamineObjectAnimation>();
        lid->m_animation = animation;
        lid->useAnimation = "Open";
        lid->backAnimation = "Close";
        return lid;
    }
};

TEST_F(ExamineObjectAnimationTest, NormalOpensAndClosesOnceIsOnlyOpenedAndAPlayingClipIgnoresClicks) {
    ExamineObjectAnimation* lid = Lid();
    lid->PlayAnimation();
    EXPECT_TRUE(lid->isPlayed);
    EXPECT_TRUE(lid->m_animation->IsPlaying("Open"));
    lid->PlayAnimation();
    EXPECT_TRUE(lid->isPlayed) << "a click while the clip plays does nothing";
    // 0.6 s outlasts the 0.5 s clip. While the clip still ran, the next call would be ignored like
    // the one above.
    StepSeconds(0.6);
    lid->PlayAnimation();
    EXPECT_FALSE(lid->isPlayed);
    EXPECT_TRUE(lid->m_animation->IsPlaying("Close"));

    ExamineObjectAnimation* once = Lid("Seal");
    // Has to be set before the first play. In the mode the first lid has by default, the second
    // call would play "Close" and clear isPlayed.
    once->animModes = ExamineObjectAnimation::AnimMode::Once;
    once->PlayAnimation();
    StepSeconds(0.6);
    once->PlayAnimation();
    EXPECT_TRUE(once->isPlayed);
    // "Open" ended during the 0.6 s, so a playing clip here could only have been started by the
    // second call.
    EXPECT_FALSE(once->m_animation->isPlaying()) << "played only the first time";
}

TEST_F(ExamineObjectAnimationTest, ItsBlockRoundTripsTheFlagAndTheRotation) {
    ExamineObjectAnimation* saved = Lid();
    saved->isPlayed = true;
    saved->transform().SetRotation(engine::Quaternion::Euler(10, 90, 0));
    const std::optional<Json> block = saved->OnSave();
    ASSERT_TRUE(block.has_value());
    EXPECT_TRUE((*block)["isPlayed"].is_boolean());
    EXPECT_NEAR((*block)["rotation"]["y"].get<float>(), 90, 1e-3f);

    ExamineObjectAnimation* restored = Lid("Restored");
    // The block goes through text and back, so the reader gets freshly parsed JSON values rather
    // than the ones OnSave built.
    restored->OnLoad(Json::parse(block->dump()));
    EXPECT_TRUE(restored->isPlayed);
    EXPECT_NEAR(engine::Quaternion::Angle(restored->transform().rotation(), saved->transform().rotation()), 0, 1e-2f);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

struct BrokenBlockCase {
    const char* name;
    const char* block;
};

class ExamineObjectAnimationBrokenBlockTest : public ExamineObjectAnimationTest,
                                              public ::testing::WithParamInterface<BrokenBlockCase> {};

// Every block is valid JSON of the wrong shape, so parsing succeeds and the error has to come from
// OnLoad. Neither the flag nor the rotation may change.
TEST_P(ExamineObjectAnimationBrokenBlockTest, KeepsTheAuthoredStateWithOneError) {
    ExamineObjectAnimation* lid = Lid();
    // 30 degrees differs from the 90 in the blocks and from an unrotated object, so both a
    // rotation that was applied and one that was reset would show.
    lid->transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
    const engine::Quaternion authored = lid->transform().rotation();
    lid->OnLoad(Json::parse(GetParam().block));
    EXPECT_FALSE(lid->isPlayed);
    EXPECT_NEAR(engine::Quaternion::Angle(lid->transform().rotation(), authored), 0, 1e-3f);
    EXPECT_EQ(logs.CountAtLeast(engine::LogLevel::Error), 1) << logs.Dump();
}

// The last three blocks carry a good flag and a missing or bad rotation. Since isPlayed must stay
// false for them as well, the block has to be checked as a whole before any part of it is applied.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ExamineObjectAnimationBrokenBlockTest,
    ::testing::Values(BrokenBlockCase{"NotAnObject", R"([true])"},
                      BrokenBlockCase{"NoFlag", R"({"rotation": {"x": 0, "y": 90, "z": 0}})"},
                      BrokenBlockCase{"FlagAsText", R"({"isPlayed": "true", "rotation": {"x": 0, "y": 90, "z": 0}})"},
                      BrokenBlockCase{"NoRotation", R"({"isPlayed": true})"},
                      BrokenBlockCase{"RotationWithoutZ", R"({"isPlayed": true, "rotation": {"x": 0, "y": 90}})"},
                      BrokenBlockCase{"AngleAsText", R"({"isPlayed": true, "rotation": {"x": 0, "y": "90", "z": 0}})"}),
    [](const ::testing::TestParamInfo<BrokenBlockCase>& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
