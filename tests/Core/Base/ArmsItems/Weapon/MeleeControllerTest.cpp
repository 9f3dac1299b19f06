/*
 * Drives a melee weapon through simulated frames and checks what a swing does: damage, push,
 * surface marks, sounds, sway and clip timing. A typical test sets fields on the weapon, places a
 * target in front of the camera, draws the weapon, presses Fire and advances time, then reads
 * recorded damage, logged audio calls or object state. The target is taken when the swing starts
 * and struck only after the hit delay, so many tests step to either side of that moment. Draw,
 * attack and hide clips gate one another, which makes the order of select, swing and deselect
 * calls matter.
 */
#include "Core/Base/ArmsItems/Weapon/MeleeController.h"
#include "Core/Base/Interact/InteractiveItem.h"
#include "Core/Scriptables/SurfaceDetails.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/SceneLoader.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/Rigidbody.h"
#include "tests/Core/Base/ArmsItems/Weapon/MeleeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Vorlun::Systems::InteractiveItem;
using Vorlun::Systems::SurfaceDetails;
using Vorlun::Systems::SurfaceDetailsScriptable;

using MeleeControllerTest = MeleeTest;

// ---- Damage range

struct RangeCase {
    // Becomes part of the generated test name through MeleeCaseName, as in the other case structs
    // here.
    const char* name;
    int x, y;
    int swings;
    int lowest, highest;  // expected extremes over the swings
};

class MeleeDamageRangeTest : public MeleeTest, public ::testing::WithParamInterface<RangeCase> {};

// Fire stays pressed for the whole run, so the weapon keeps swinging by itself and the recorder
// gathers one value per strike. The smallest and largest values are then compared with the
// expected ends of the range.
TEST_P(MeleeDamageRangeTest, DealsAWholeNumberFromXUpToButNotIncludingY) {
    const RangeCase& c = GetParam();
    melee->AttackDamage = {c.x, c.y};
    auto* target = Target("Target", 1.5f)->AddComponent<DamageRecorder>();
    Draw();
    engine::Input().Press(FireButton);
    // The limit grows with the swings asked for: 120 swings allow 3600, 5 allow 150. The assertion
    // also guards the dereferences below, since minmax_element on an empty list returns end
    // iterators.
    ASSERT_TRUE(RunUntil([&] { return static_cast<int>(target->taken.size()) >= c.swings; }, c.swings * 30, "swings"));
    const auto [lowest, highest] = std::minmax_element(target->taken.begin(), target->taken.end());
    EXPECT_EQ(*lowest, c.lowest);
    EXPECT_EQ(*highest, c.highest);
}

// For 10 to 20 the highest damage is 19, because the upper bound is left out; 120 swings make it
// very unlikely that an even draw misses either end. Equal or reversed bounds leave no range to
// draw from and give x, so 15 and 5 deal 15 on every swing and a few swings are enough.
INSTANTIATE_TEST_SUITE_P(Ranges, MeleeDamageRangeTest,
                         ::testing::Values(RangeCase{"TenToTwenty", 10, 20, 120, 10, 19},
                                           RangeCase{"Equal", 15, 15, 5, 15, 15},
                                           RangeCase{"Reversed", 15, 5, 5, 15, 15}),
                         MeleeCaseName<RangeCase>);

// ---- The swing

TEST_F(MeleeControllerTest, StrikesTheTargetTakenAtTheSwingEvenIfItMovedAway) {
    melee->HitWaitDelay = 0.3f;
    auto* first = Target("First", 1.2f);
    auto* struck = first->AddComponent<DamageRecorder>();
    // Stands in line behind the first target and within reach, so a ray cast again at strike time
    // would hit it and show up in its recorder.
    auto* behind = Target("Behind", 1.9f)->AddComponent<DamageRecorder>();
    Draw();
    Step();

    engine::Input().Press(FireButton);
    Step();
    engine::Input().Release(FireButton);
    first->transform().SetPosition({5, 1.5f, 1.2f});  // out of the crosshair before the strike
    // The delay is 0.3 s. This brings the time since the swing to a little over 0.2 s, before the
    // strike, and the next 0.2 s carries it past 0.4 s.
    StepSeconds(0.2);
    EXPECT_TRUE(struck->taken.empty()) << "not before the hit delay";
    StepSeconds(0.2);
    EXPECT_EQ(struck->taken.size(), 1u);
    EXPECT_TRUE(behind->taken.empty()) << "now under the crosshair, but not the swing's target";
}

TEST_F(MeleeControllerTest, SwingThatHitsNothingStillPlaysItsSoundClipAndSway) {
    Draw();
    engine::Input().Press(FireButton);
    Step();
    engine::Input().Release(FireButton);
    EXPECT_EQ(Swings(), 1);
    const auto plays = engine::AudioSystem::CallsNamed("Play");
    ASSERT_FALSE(plays.empty());
    EXPECT_FLOAT_EQ(plays.back().volume, 0.8f);
    auto* animation = melee->MeleeGO->GetComponent<engine::Animation>();
    EXPECT_TRUE(animation->IsPlaying("Attack"));
    // Both pivots start from no rotation, so more than half a degree after a single frame means
    // the sway has already begun.
    EXPECT_GT(engine::Quaternion::Angle(baseKick->transform().localRotation(), engine::Quaternion::Identity()), 0.5f);
    EXPECT_GT(engine::Quaternion::Angle(weaponKick->transform().localRotation(), engine::Quaternion::Identity()), 0.5f);
    // Runs on after the swing so that a strike with no target would have time to log an error.
    StepSeconds(0.5);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

TEST_F(MeleeControllerTest, HoldingFireSwingsAgainOnlyOnceTheAttackClipEnds) {
    Draw();
    engine::Input().Press(FireButton);
    StepSeconds(AttackLength * 0.5);
    EXPECT_EQ(Swings(), 1);
    // Time now stands at about 3.5 clip lengths. Swings start near 0, 1, 2 and 3 lengths, which
    // makes four, and the half-length margin keeps the count clear of a clip boundary.
    StepSeconds(AttackLength * 3 + 0.01);
    EXPECT_EQ(Swings(), 4);
}

// Samples the pivots after the routines of each frame, before they ease back.
TEST_F(MeleeControllerTest, SwayTurnsBothPivotsToTheBaseRotationFollowedBySwayKickback) {
    melee->SwaySpeed = 0.05f;  // three frames
    melee->SwayKickback = {10, 0, 0};
    Draw();
    const engine::Quaternion start = engine::Quaternion::Euler(0, 30, 0);
    // The kick is multiplied on the right, so it turns about the axes of the already rotated
    // pivot. The reverse order would give a different rotation, because the start is turned 30
    // degrees about y.
    const engine::Quaternion target = start * engine::Quaternion::Euler(10, 0, 0);
    std::vector<engine::Quaternion> base, weapon;
    // The lambda holds references to the two local vectors, so the hook has to be removed before
    // the test returns.
    const int hook = engine::Runtime::Get().AddHook(engine::Stage::Resume, [&] {
        base.push_back(baseKick->transform().localRotation());
        weapon.push_back(weaponKick->transform().localRotation());
    });
    baseKick->transform().SetLocalRotation(start);
    // Starts away from the base pivot on purpose. If the weapon pivot added the kick to its own
    // rotation it would end at 10 degrees about x, far from the shared target.
    weaponKick->transform().SetLocalRotation(engine::Quaternion::Identity());
    engine::Input().Press(FireButton);
    Step();
    engine::Input().Release(FireButton);
    // With the first step this makes four samples: indexes 0 to 2 cover the three frames of the
    // sway, and index 3 is the frame after it has ended.
    Step(3);
    engine::Runtime::Get().RemoveHook(hook);
    ASSERT_EQ(base.size(), 4u);
    EXPECT_LT(engine::Quaternion::Angle(base[0], target), engine::Quaternion::Angle(start, target)) << "on its way";
    EXPECT_LT(engine::Quaternion::Angle(base[2], target), 0.01f);
    EXPECT_LT(engine::Quaternion::Angle(weapon[2], target), 0.01f) << "the weapon pivot aims at the base pivot's target";
    EXPECT_GT(engine::Quaternion::Angle(base[3], target), 0.01f) << "ended: only the ease-back moves it now";
}

// ---- Marks and impact sounds

struct MarkCase {
    const char* name;
    bool hasItem;
    // Has an effect only when hasItem is true; the NoItem row fills it with None as a placeholder.
    InteractiveItem::ExamineType examine;
    bool marked;  // otherwise the impact sound plays at the struck object
};

// Gives the weapon a surface database with a single entry, chosen by the tag Stone, that has one
// mark template and one impact clip. With one of each, a test knows exactly which mark and which
// sound to expect.
class MeleeMarkFixture : public MeleeTest {
protected:
    void SetUp() override {
        MeleeTest::SetUp();
        // The facade has read its actions; the mark template lives in a folder of the test's own.
        engine::Assets::SetRoot(tempRoot);
        std::filesystem::create_directories(tempRoot / "Templates");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a strike loads it. Its AudioSource is what the impact sound plays through, and
        // playOnAwake is off so that it stays silent by itself.
        std::ofstream(tempRoot / "Templates" / "MeleeMark.json")
            << R"({"id": 1, "name": "MeleeMark", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]})";
        auto database = std::make_shared<SurfaceDetailsScriptable>();
        SurfaceDetails stone;
        stone.SurfaceName = "Stone";
        stone.SurfaceProperties.SurfaceTag = "Stone";
        stone.ImpactProperties.SurfaceMeleemarks = {"Templates/MeleeMark"};
        stone.ImpactProperties.MeleemarkImpacts = {engine::AudioClip::Create("Thud", 0.3f)};
        stone.ImpactProperties.ImpactVolume = 0.7f;
        database->surfaceDetails.push_back(stone);
        melee->surfaceDetails = database;
        // Surfaces are looked up by the struck object's tag, so a target must be tagged Stone to
        // match the entry above.
        melee->surfaceID = Vorlun::Systems::SurfaceID::Tag;
    }
    // Searches by the name given in the template. Null means that no mark was made, which the
    // unmarked cases rely on.
    engine::GameObject* Mark() const { return engine::Runtime::Get().Find("MeleeMark"); }
};

class MeleeMarkTest : public MeleeMarkFixture, public ::testing::WithParamInterface<MarkCase> {};

// Two outcomes exclude each other. A marked hit leaves a child on the target and sounds through
// that child's own source; an examinable item gets no child, and its sound is played at a point in
// the world instead.
TEST_P(MeleeMarkTest, PlainObjectsGetAMarkAndExaminableItemsOnlyTheSoundAtTheirPosition) {
    const MarkCase& c = GetParam();
    auto* target = Target("Crate", 1.5f);
    target->SetTag("Stone");
    if (c.hasItem) target->AddComponent<InteractiveItem>()->examineType = c.examine;
    Draw();
    SwingOnce();

    const auto atPoint = engine::AudioSystem::CallsNamed("PlayClipAtPoint");
    if (c.marked) {
        engine::GameObject* mark = Mark();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->parent(), target);
        const engine::Vector3 p = mark->transform().position();
        // The target is centred at z 1.5 and its near face lies at 1.25, so this tells the hit
        // point apart from the object's centre.
        EXPECT_NEAR(p.z, 1.25f, 1e-3f) << "on the face the ray struck";
        EXPECT_NEAR(p.y, 1.5f, 1e-3f);
        EXPECT_NEAR(engine::Dot(mark->transform().up(), {0, 0, -1}), 1.0f, 1e-3f) << "up turned to the hit normal";
        auto* source = mark->GetComponent<engine::AudioSource>();
        EXPECT_EQ(source->oneShotCount(), 1);
        EXPECT_TRUE(atPoint.empty());
    } else {
        EXPECT_EQ(Mark(), nullptr);
        ASSERT_EQ(atPoint.size(), 1u);
        EXPECT_EQ(atPoint[0].clip, "Thud");
        EXPECT_FLOAT_EQ(atPoint[0].volume, 0.7f);
        EXPECT_NEAR(atPoint[0].position.z, 1.5f, 1e-3f) << "at the item, not at the hit point";
    }
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// An item whose examine type is None is treated like a plain object, so carrying an
// InteractiveItem is not enough to suppress the mark.
INSTANTIATE_TEST_SUITE_P(
    Items, MeleeMarkTest,
    ::testing::Values(MarkCase{"NoItem", false, InteractiveItem::ExamineType::None, true},
                      MarkCase{"NotExaminable", true, InteractiveItem::ExamineType::None, true},
                      MarkCase{"Examinable", true, InteractiveItem::ExamineType::Object, false},
                      MarkCase{"Paper", true, InteractiveItem::ExamineType::Paper, false}),
    MeleeCaseName<MarkCase>);

// A face turned 30 degrees away: the mark lies on it and is turned about its normal so that its
// forward points at the camera.
TEST_F(MeleeMarkFixture, MarkOnASlantedFaceIsTurnedTowardTheCamera) {
    auto* target = Target("Crate", 1.5f);
    target->SetTag("Stone");
    target->transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
    Draw();
    SwingOnce();
    engine::GameObject* mark = Mark();
    ASSERT_NE(mark, nullptr);
    const engine::Vector3 normal = engine::Quaternion::Euler(0, 30, 0) * engine::Vector3{0, 0, -1};
    EXPECT_NEAR(engine::Dot(mark->transform().up(), normal), 1.0f, 1e-3f);
    // In the mark's own frame y runs along the face normal. An x near zero with a positive z
    // therefore means the camera lies straight along the mark's forward; y is only its height
    // above the face and is not checked.
    const engine::Vector3 seen = mark->transform().InverseTransformPoint(camera->transform().position());
    EXPECT_NEAR(seen.x, 0.0f, 0.02f) << "turned by the camera's angle in the mark's own frame";
    EXPECT_GT(seen.z, 0.1f);
}

TEST_F(MeleeControllerTest, StruckBodyIsPushedAlongTheSwingAtTheHitPoint) {
    melee->HitForce = 3;
    auto* crate = Target("Crate", 1.5f);
    auto* body = crate->AddComponent<engine::Rigidbody>();
    // Without gravity the only expected source of motion is the strike.
    body->useGravity = false;
    Draw();
    SwingOnce();
    EXPECT_GT(body->velocity().z, 0.1f) << "pushed away from the camera";
}

// ---- Input and conditions

TEST_F(MeleeControllerTest, IgnoresFireForHalfASecondAfterControlIsUnlocked) {
    Draw();
    scripts->ScriptGlobalState = false;
    // The lock has to last some frames so that the weapon sees it in its update; the half second
    // counts from the unlock that follows.
    Step(5);
    scripts->ScriptGlobalState = true;
    engine::Input().Press(FireButton);
    // Fire is held throughout, so the wait alone decides: nothing at 0.45 s, and one swing by 0.55
    // s.
    StepSeconds(0.45);
    EXPECT_EQ(Swings(), 0);
    StepSeconds(0.1);
    EXPECT_EQ(Swings(), 1);
}

TEST_F(MeleeControllerTest, APressHeldFromBeforeTheLockDoesNotSwingOnceItLifts) {
    Draw();
    engine::Input().Press(FireButton);
    Step();
    ASSERT_EQ(Swings(), 1);
    scripts->ScriptGlobalState = false;
    Step();
    // The release happens while control is locked. A weapon that kept its last reading of Fire
    // from before the lock would still think it held and swing later.
    engine::Input().Release(FireButton);
    StepSeconds(AttackLength + 0.1);
    scripts->ScriptGlobalState = true;
    // Longer than the half-second pause after an unlock, so that pause cannot be what prevents a
    // second swing.
    StepSeconds(1.0);
    EXPECT_EQ(Swings(), 1) << "no swing without Fire held";
}

TEST_F(MeleeControllerTest, DoesNotSwingWithoutItsItemInTheInventory) {
    inventory->RemoveAllItems();
    Draw();
    engine::Input().Press(FireButton);
    Step(10);
    EXPECT_EQ(Swings(), 0);
    EXPECT_FALSE(melee->MeleeGO->GetComponent<engine::Animation>()->isPlaying());
    // Fire is still down from before, so the swing in the next frame shows that the inventory is
    // checked again as time passes and no new press is needed.
    inventory->AddItem(ItemID, 1);
    Step();
    EXPECT_EQ(Swings(), 1);
}

struct BlockCase {
    const char* name;
    // Each row below sets exactly one of these, so a failing case names the condition that did not
    // block the swing.
    bool wall, grabbed, locked, notDrawn;
};

class MeleeBlockTest : public MeleeTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(MeleeBlockTest, DoesNotSwing) {
    const BlockCase& c = GetParam();
    if (!c.notDrawn) Draw();
    // Both notices are sent in every case, with false where the condition does not apply, so the
    // rows differ only in the values.
    melee->OnSwitcherWallHit(c.wall);
    melee->OnSwitcherDisable(c.grabbed);
    scripts->ScriptGlobalState = !c.locked;
    engine::Input().Press(FireButton);
    Step(10);
    EXPECT_EQ(Swings(), 0);
}

INSTANTIATE_TEST_SUITE_P(Conditions, MeleeBlockTest,
                         ::testing::Values(BlockCase{"AtAWall", true, false, false, false},
                                           BlockCase{"PropGrabbed", false, true, false, false},
                                           BlockCase{"ControlLocked", false, false, true, false},
                                           BlockCase{"NotDrawn", false, false, false, true}),
                         MeleeCaseName<BlockCase>);

// ---- Held-item operations

TEST_F(MeleeControllerTest, DrawShowsTheModelAndIsReadyOnlyOnceTheDrawClipEnds) {
    melee->OnSwitcherSelect();
    EXPECT_TRUE(melee->MeleeGO->activeSelf());
    EXPECT_FALSE(melee->isSelected);
    EXPECT_EQ(engine::AudioSystem::CallsNamed("Play").back().clip, "DrawCrowbar");
    // Half a clip in, the weapon must still count as not ready; the next full length takes it to
    // 1.5 clips, safely past the end.
    StepSeconds(DrawLength * 0.5);
    EXPECT_FALSE(melee->isSelected);
    StepSeconds(DrawLength);
    EXPECT_TRUE(melee->isSelected);
}

TEST_F(MeleeControllerTest, PutAwayIsIgnoredWhileTheDrawOrASwingPlays) {
    melee->OnSwitcherSelect();
    Step();
    // A refused request is dropped, not kept for later: the draw still completes below, and the
    // put-away has to be asked for again after the swing.
    melee->OnSwitcherDeselect();
    EXPECT_FALSE(melee->isHideAnim) << "during the draw";
    ASSERT_TRUE(RunUntil([&] { return melee->isSelected; }, 60, "drawn"));

    engine::Input().Press(FireButton);
    Step();
    engine::Input().Release(FireButton);
    melee->OnSwitcherDeselect();
    EXPECT_FALSE(melee->isHideAnim) << "during the swing";
    EXPECT_TRUE(melee->MeleeGO->activeSelf());

    StepSeconds(AttackLength + 0.05);
    melee->OnSwitcherDeselect();
    EXPECT_TRUE(melee->isHideAnim);
    ASSERT_TRUE(RunUntil([&] { return !melee->isSelected; }, 60, "hidden"));
    EXPECT_FALSE(melee->MeleeGO->activeSelf());
    // The flag is cleared together with the selection, leaving no hide in progress for the next
    // draw.
    EXPECT_FALSE(melee->isHideAnim);
}

// The switcher asks for the put-away every frame until the model hides.
TEST_F(MeleeControllerTest, PutAwayAskedEveryFrameHidesOnce) {
    Draw();
    // The frame cap keeps a weapon that never hides from looping forever; the check after the loop
    // then fails instead.
    for (int frame = 0; frame < 60 && melee->isSelected; ++frame) {
        melee->OnSwitcherDeselect();
        Step();
    }
    EXPECT_FALSE(melee->isSelected);
    EXPECT_FALSE(melee->MeleeGO->activeSelf());
    int hideSounds = 0;
    // The audio log also holds the draw sound, so calls are filtered by clip. A request that
    // restarted the hide would add a second HideCrowbar.
    for (const auto& call : engine::AudioSystem::CallsNamed("Play"))
        if (call.clip == "HideCrowbar") ++hideSounds;
    EXPECT_EQ(hideSounds, 1);
}

// The clip player on an inactive model freezes: a swing cut short by a drop or a death must not
// leave a clip "playing" that refuses the next draw.
TEST_F(MeleeControllerTest, DeactivatedMidSwingDrawsAgainOnTheNextSelect) {
    Draw();
    engine::Input().Press(FireButton);
    Step();
    engine::Input().Release(FireButton);
    melee->OnSwitcherDeactivate();
    EXPECT_FALSE(melee->MeleeGO->activeSelf());
    EXPECT_FALSE(melee->isSelected);
    Step(30);
    melee->OnSwitcherSelect();
    EXPECT_TRUE(melee->MeleeGO->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return melee->isSelected; }, 60, "drawn again"));
}

TEST_F(MeleeControllerTest, ActivateAndDeactivateShowAndHideAtOnce) {
    melee->OnSwitcherActivate();
    EXPECT_TRUE(melee->MeleeGO->activeSelf());
    EXPECT_TRUE(melee->isSelected);
    // No time passes between activation and this press, so a swing in the very next frame proves
    // that no draw clip is waited for.
    engine::Input().Press(FireButton);
    Step();
    EXPECT_EQ(Swings(), 1) << "ready at once";
    engine::Input().Release(FireButton);
    StepSeconds(AttackLength + 0.05);
    melee->OnSwitcherDeactivate();
    EXPECT_FALSE(melee->MeleeGO->activeSelf());
    EXPECT_FALSE(melee->isSelected);
}

// ---- What the strike reaches

// The collider sits on Spine, under Hips, under Body; `receivers` says which of them carry a damage
// receiver (Body, Hips, Spine), `hits` which are dealt damage.
struct ReceiverCase {
    const char* name;
    bool receivers[3];
    int hits[3];
};

class MeleeReceiverTest : public MeleeTest, public ::testing::WithParamInterface<ReceiverCase> {};

TEST_P(MeleeReceiverTest, DamageGoesUpOnlyToTheFirstObjectWithAReceiver) {
    const ReceiverCase& c = GetParam();
    auto* body = Spawn("Body");
    body->transform().SetPosition({0, 1.5f, 1.5f});
    auto* hips = Spawn("Hips", body);
    auto* spine = Target("Spine", 1.5f, hips);
    // Ordered from the root down, matching the indexes of receivers and hits. Only the last one is
    // built by Target and can be struck, so damage has to climb from index 2 towards 0.
    engine::GameObject* chain[3] = {body, hips, spine};
    DamageRecorder* recorders[3] = {};
    for (int i = 0; i < 3; ++i)
        if (c.receivers[i]) recorders[i] = chain[i]->AddComponent<DamageRecorder>();
    Draw();
    SwingOnce();
    for (int i = 0; i < 3; ++i) {
        // Objects without a receiver have a null recorder and nothing to count. In the NoReceiver
        // case the check that no error was logged is the one that remains.
        if (recorders[i]) {
            EXPECT_EQ(static_cast<int>(recorders[i]->taken.size()), c.hits[i]) << chain[i]->name();
        }
    }
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// In BoneUnderTheBody the struck Spine has no receiver, Hips above it does and takes the hit, and
// Body gets nothing. The search stops at the first receiver found, so one strike is never counted
// twice along a chain.
INSTANTIATE_TEST_SUITE_P(Chains, MeleeReceiverTest,
                         ::testing::Values(ReceiverCase{"RagdollBones", {true, true, true}, {0, 0, 1}},
                                           ReceiverCase{"BodyAboveAPlainPart", {true, false, false}, {1, 0, 0}},
                                           ReceiverCase{"BoneUnderTheBody", {true, true, false}, {0, 1, 0}},
                                           ReceiverCase{"NoReceiver", {false, false, false}, {0, 0, 0}}),
                         MeleeCaseName<ReceiverCase>);

TEST_F(MeleeControllerTest, TargetDestroyedDuringTheHitDelayIsSkipped) {
    melee->HitWaitDelay = 0.3f;
    melee->HitForce = 5;
    auto database = std::make_shared<SurfaceDetailsScriptable>();
    SurfaceDetails stone;
    stone.ImpactProperties.MeleemarkImpacts = {engine::AudioClip::Create("Thud", 0.3f)};
    database->surfaceDetails.push_back(stone);
    melee->surfaceDetails = database;  // every hit resolves to entry 0 and would sound
    // Carries the receiver and outlives its arm, so damage sent up from the destroyed part would
    // still be recorded here.
    auto* owner = Spawn("Zombie");
    auto* ownerDamage = owner->AddComponent<DamageRecorder>();
    auto* part = Target("Arm", 1.5f, owner);
    part->AddComponent<engine::Rigidbody>()->useGravity = false;
    Draw();

    engine::Input().Press(FireButton);
    Step();
    engine::Input().Release(FireButton);
    // Comes one frame after the press, when the swing has already taken its target, and well
    // before the 0.3 s strike.
    engine::Destroy(part);
    StepSeconds(0.5);
    EXPECT_TRUE(ownerDamage->taken.empty());
    EXPECT_TRUE(engine::AudioSystem::CallsNamed("PlayClipAtPoint").empty());
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// The surface look-up comes after the damage and may find nothing at all.
struct SurfaceCase {
    const char* name;
    bool database;
    int defaultSurfaceID;
};

class MeleeSurfaceTest : public MeleeTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(MeleeSurfaceTest, DamageDoesNotDependOnTheSurfaceLookUp) {
    const SurfaceCase& c = GetParam();
    // The database, when present, has no entries, so neither 0 nor -1 is a usable default index.
    melee->surfaceDetails = c.database ? std::make_shared<SurfaceDetailsScriptable>() : nullptr;
    melee->defaultSurfaceID = c.defaultSurfaceID;
    auto* target = Target("Unknown", 1.5f)->AddComponent<DamageRecorder>();
    Draw();
    SwingOnce();
    SwingOnce();
    EXPECT_EQ(target->taken.size(), 2u);
    // Two swings strike and both deal damage, yet the failed look-up may be logged only the first
    // time.
    EXPECT_EQ(logs.Errors().size(), 1u) << "one clear line for the fault, not one per hit\n" << logs.Dump();
}

INSTANTIATE_TEST_SUITE_P(LookUps, MeleeSurfaceTest,
                         ::testing::Values(SurfaceCase{"NoDatabase", false, 0},
                                           SurfaceCase{"NoEntryForTheDefault", true, 0},
                                           SurfaceCase{"NegativeDefault", true, -1}),
                         MeleeCaseName<SurfaceCase>);

}  // namespace
