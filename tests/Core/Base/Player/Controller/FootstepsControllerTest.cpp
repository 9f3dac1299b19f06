/*
 * Feeds the footsteps component by hand and reads what was heard from the audio system's call log.
 * A test writes speed, posture and flags into the switched-off player controller, steps a frame so
 * that the footsteps' timer advances, and then delivers a collider contact itself. Ladder and
 * water steps need no contact, as the timer alone brings them. Landing steps, animation events and
 * the slide loop are driven through their own entry points and flags. A step is due when waitTime
 * has passed nextWaitTime, so the order of frames and contacts decides what each test hears.
 */
#include "Core/Base/Player/Controller/FootstepsController.h"

#include "Core/Scriptables/SurfaceDetailsScriptable.h"
#include "tests/Core/Base/Player/PlayerFixture.h"
#include "tests/Host/CaseName.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Physics/ControllerColliderHit.h"
#include "Engine/Physics/Terrain.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Vorlun::Player::FootstepsController;
using Vorlun::Systems::SurfaceDetailsScriptable;
using Vorlun::Systems::SurfaceID;
using State = Vorlun::Player::PlayerController::CharacterState;

// The player of the controller's tests standing on the floor, with a footsteps source (volume
// 0.9) and a database in which metal has two clips and tile none. The controller is switched off,
// so each test sets the state the footsteps read.
class FootstepsTest : public PlayerTest {
protected:
    // Layer 0 alone, the layer on which the deck and the tiles are spawned.
    static constexpr uint32_t StepMask = 1u << 0;

    void Tune(Controller& /*c*/) override {
        source = player->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->volume = 0.9f;
        footsteps->footstepsAudio = source;
        footsteps->footstepsMask = StepMask;
        footsteps->surfaceID = SurfaceID::TexOrTag;
        // The three waits differ, so the value found in nextWaitTime afterwards tells which
        // posture's step was taken.
        footsteps->walkNextWait = 0.2f;
        footsteps->runNextWait = 0.3f;
        footsteps->crouchNextWait = 0.4f;
        auto db = std::make_shared<SurfaceDetailsScriptable>();
        // Metal has two clips because the landing test expects two steps in a row to differ.
        auto& metalEntry = db->surfaceDetails.emplace_back();
        metalEntry.SurfaceName = "Metal";
        metalEntry.SurfaceProperties.SurfaceTextures = {metal};
        metalEntry.FootstepProperties.SurfaceFootsteps = {engine::AudioClip::Create("Metal_1", 0.2f),
                                                          engine::AudioClip::Create("Metal_2", 0.2f)};
        // Tile is a known surface without clips. A contact with it is recognised and still has
        // nothing of its own to play, which leads into the cases about default clips.
        auto& tileEntry = db->surfaceDetails.emplace_back();
        tileEntry.SurfaceName = "Tile";
        tileEntry.SurfaceProperties.SurfaceTextures = {tile};
        footsteps->surfaceDetails = db;
    }

    void SetUp() override {
        PlayerTest::SetUp();
        // The controller has to find the ground while it still runs, so these frames come before
        // it is disabled. The call log is cleared at the end to keep sounds of the set-up out of
        // the counts.
        Step(3);
        ASSERT_TRUE(controller->IsGrounded());
        controller->SetEnabled(false);
        deck = Surface("Deck", metal, 0);
        tiles = Surface("Tiles", tile, 0);
        // The railing shares the deck's metal texture, so only its layer can explain why it stays
        // silent.
        railing = Surface("Railing", metal, InteractLayer);
        engine::AudioSystem::ClearCalls();
    }

    // The object gets no collider, since contacts are delivered through Touch. Its surface is
    // found through the main texture of the renderer's material, so a texture passed here should
    // be one that the database lists.
    engine::GameObject* Surface(const std::string& name, const std::shared_ptr<engine::Texture>& texture, int layer) {
        engine::GameObject* o = Spawn(name);
        o->SetLayer(layer);
        auto material = engine::Material::Create(name);
        material->SetMainTexture(texture);
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return o;
    }

    // Runs exactly one frame, so elapsed time can be counted in calls. The state is written before
    // the frame because the footsteps read it during that frame, and it stays in place for a
    // following Touch.
    void Walk(float speed, State posture = State::Stand, bool running = false) {
        controller->velMagnitude = speed;
        controller->characterState = posture;
        controller->isRunning = running;
        Step();
    }

    // Calls the handler directly without stepping, so a contact adds no time to the timer.
    void Touch(engine::GameObject* object) {
        engine::ControllerColliderHit hit;
        hit.gameObject = object;
        hit.controller = capsule;
        footsteps->OnControllerColliderHit(hit);
    }

    // Returns every one-shot since the last ClearCalls, so counts grow over a test unless it
    // clears the log.
    static std::vector<engine::AudioSystem::Call> Shots() { return engine::AudioSystem::CallsNamed("PlayOneShot"); }

    // Created together with the fixture object, because Tune already puts both textures into the
    // database.
    std::shared_ptr<engine::Texture> metal = engine::Texture::Create("tex_metal", 4, 4);
    std::shared_ptr<engine::Texture> tile = engine::Texture::Create("tex_tile", 4, 4);
    engine::AudioSource* source = nullptr;
    engine::GameObject* deck = nullptr;
    engine::GameObject* tiles = nullptr;
    engine::GameObject* railing = nullptr;
};

TEST_F(FootstepsTest, OffMaskContactsAreSilentAndLetTheTimerGrowSoTheFirstStepOnTheMaskIsImmediate) {
    footsteps->walkNextWait = 10;  // one step, then a long wait
    Walk(2);
    Touch(deck);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_FLOAT_EQ(footsteps->nextWaitTime, 10);
    // The wait is shortened by hand from 10 s. The 20 frames below take 20/60, about 0.33 s, so
    // the next step is overdue by the time the deck is touched again.
    footsteps->nextWaitTime = 0.25f;
    for (int i = 0; i < 20; ++i) {
        Walk(2);
        Touch(railing);
    }
    EXPECT_EQ(Shots().size(), 1u) << "the railing's layer is not in the mask";
    EXPECT_GT(footsteps->waitTime, 0.3f) << "an off-mask contact leaves the timer alone";
    EXPECT_EQ(footsteps->surfaceUnder.Get(), railing) << "every contact is remembered";
    Touch(deck);
    EXPECT_EQ(Shots().size(), 2u);
    EXPECT_FLOAT_EQ(footsteps->waitTime, 0);
}

TEST_F(FootstepsTest, StandingStillParksTheTimerAtTheIdleTime) {
    Walk(0);
    EXPECT_FLOAT_EQ(footsteps->waitTime, footsteps->idleTime);
    footsteps->nextWaitTime = 0.6f;  // more than the idle time
    Walk(2);
    Touch(deck);
    EXPECT_TRUE(Shots().empty()) << "0.5 s plus one frame is still short of 0.6 s";
    // With these six frames, seven have passed since the timer stood at 0.5 s. That makes 0.5 +
    // 7/60, about 0.617 s, just past the 0.6 s wait.
    for (int i = 0; i < 6; ++i) Walk(2);
    Touch(deck);
    EXPECT_EQ(Shots().size(), 1u);
}

struct GroundCase {
    const char* name;
    State posture;
    bool running;
    const char* surface;  // "deck" (metal clips) or "tiles" (no clips)
    bool allowDefault;
    bool withDefaults;
    bool inWater;
    bool sliding;
    bool eventBased;
    const char* expectedClip;  // prefix; empty for silence
    float volume;              // one-shot volume: the source's 0.9 times the step's volume
    float nextWait;            // expected afterwards; -1 when unchanged
    float waitAfter;           // expected waitTime afterwards; -1 when it keeps growing
};

class FootstepsGroundTest : public FootstepsTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(FootstepsGroundTest, AContactPlaysTheSurfaceStepOfThePosture) {
    const GroundCase& c = GetParam();
    footsteps->allowDefaultFootsteps = c.allowDefault;
    if (c.withDefaults) footsteps->defaultFootsteps = {engine::AudioClip::Create("Default_1", 0.2f)};
    footsteps->eventBasedFootsteps = c.eventBased;
    controller->isInWater = c.inWater;
    controller->sliding = c.sliding;
    Walk(2, c.posture, c.running);
    Walk(2, c.posture, c.running);
    // Read directly before the contact. As Touch runs no frame, a timer that keeps growing shows
    // up below as exactly this value.
    const float before = footsteps->waitTime;
    Touch(std::string(c.surface) == "deck" ? deck : tiles);
    auto shots = Shots();
    if (std::string(c.expectedClip).empty()) {
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty vector.
        EXPECT_TRUE(shots.empty()) << shots.front().clip;
    } else {
        ASSERT_EQ(shots.size(), 1u);
        // rfind with position 0 matches only at the start of the name. Either metal clip may be
        // picked, so just the prefix is compared.
        EXPECT_EQ(shots[0].clip.rfind(c.expectedClip, 0), 0u) << shots[0].clip;
        EXPECT_NEAR(shots[0].volume, 0.9f * c.volume, 1e-5f);
    }
    // Silent rows carry 0 here, which is checked too: no step was taken, so nextWaitTime must
    // still be 0.
    if (c.nextWait >= 0) {
        EXPECT_FLOAT_EQ(footsteps->nextWaitTime, c.nextWait);
    }
    if (c.waitAfter >= 0) {
        EXPECT_FLOAT_EQ(footsteps->waitTime, c.waitAfter);
    } else {
        EXPECT_FLOAT_EQ(footsteps->waitTime, before);
    }
}

// The crouch row also sets running and expects volume 0.5 and wait 0.4, so crouching wins over
// running. Silence comes in two kinds. Prone, water, sliding and event-based steps leave the timer
// alone, while a contact that merely finds no clip restarts it, so the search is not repeated on
// the very next contact.
INSTANTIATE_TEST_SUITE_P(
    Contacts, FootstepsGroundTest,
    ::testing::Values(
        GroundCase{"walk on metal", State::Stand, false, "deck", false, false, false, false, false, "Metal_", 0.6f, 0.2f, 0},
        GroundCase{"run on metal", State::Stand, true, "deck", false, false, false, false, false, "Metal_", 0.7f, 0.3f, 0},
        GroundCase{"crouch on metal", State::Crouch, true, "deck", false, false, false, false, false, "Metal_", 0.5f, 0.4f, 0},
        GroundCase{"prone is silent", State::Prone, false, "deck", false, false, false, false, false, "", 0, 0, -1},
        GroundCase{"in water", State::Stand, false, "deck", false, false, true, false, false, "", 0, 0, -1},
        GroundCase{"sliding", State::Stand, false, "deck", false, false, false, true, false, "", 0, 0, -1},
        GroundCase{"event based", State::Stand, false, "deck", false, false, false, false, true, "", 0, 0, -1},
        GroundCase{"no clips and defaults not allowed restarts the timer", State::Stand, false, "tiles", false, true,
                   false, false, false, "", 0, 0, 0},
        GroundCase{"no clips and defaults allowed", State::Stand, false, "tiles", true, true, false, false, false,
                   "Default_", 0.6f, 0.2f, 0},
        GroundCase{"defaults allowed but none given", State::Stand, false, "tiles", true, false, false, false, false, "",
                   0, 0, 0},
        GroundCase{"surface clips win over defaults", State::Stand, false, "deck", true, true, false, false, false,
                   "Metal_", 0.6f, 0.2f, 0}),
    [](const ::testing::TestParamInfo<GroundCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(FootstepsTest, AContactWhileNotGroundedIsSilent) {
    controller->slidingMask = 0;  // the ground sphere finds nothing
    capsule->Move({0, 2, 0});      // and the capsule's last move left the ground
    Walk(2);
    Walk(2);
    // Asserted before the contact, because a deck contact on the ground would be heard and the
    // silence has to come from the missing ground.
    ASSERT_FALSE(controller->IsGrounded());
    Touch(deck);
    EXPECT_TRUE(Shots().empty());
}

TEST_F(FootstepsTest, OnATerrainTheLayerUnderThePlayerGivesTheSteps) {
    engine::GameObject* ground = Spawn("Ground");
    auto* terrain = ground->AddComponent<engine::Terrain>();
    terrain->SetEnabled(false);
    // With a size of 8 by 8 this offset makes the terrain span -4 to 4 on x and z, around the
    // origin.
    terrain->transform().SetPosition({-4, -1, -4});
    terrain->size = {8, 1, 8};
    terrain->layers = {tile, metal};
    terrain->alphamapWidth = terrain->alphamapHeight = 1;
    // One cell holds a weight for each layer, in the order of the layers list: tile 0.1, metal
    // 0.9. The heavier layer decides, so the steps must be metal wherever the player stands on it.
    terrain->alphamap = {0.1f, 0.9f};
    Walk(2);
    Touch(ground);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_EQ(Shots()[0].clip.rfind("Metal_", 0), 0u) << Shots()[0].clip;
    EXPECT_EQ(footsteps->terrainUnder.Get(), terrain);
    Touch(deck);
    EXPECT_EQ(footsteps->terrainUnder.Get(), nullptr) << "the next contact replaces it";
}

struct TimedCase {
    const char* name;
    State posture;
    bool ladder;
    bool water;
    bool ladderClips;
    const char* expectedClip;  // empty for silence
    float volume;
};

class FootstepsTimedTest : public FootstepsTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(FootstepsTimedTest, LadderAndWaterStepsComeFromTheTimer) {
    const TimedCase& c = GetParam();
    if (c.ladderClips) footsteps->ladderFootsteps = {engine::AudioClip::Create("Rung", 0.2f)};
    footsteps->waterFootsteps = {engine::AudioClip::Create("Splash", 0.2f)};
    // Two different volumes let the one-shot reveal whether the ladder or the water branch played
    // it.
    footsteps->volumeLadder = 0.3f;
    footsteps->volumeWater = 0.4f;
    controller->ladderReady = c.ladder;
    controller->isInWater = c.water;
    // Standing still parks the timer at the idle time and plays nothing. The moving frame after it
    // takes the step, which is why the timer reads 0 and exactly one shot is logged, without any
    // contact.
    Walk(0, c.posture);
    Walk(2, c.posture);
    auto shots = Shots();
    if (std::string(c.expectedClip).empty()) {
        EXPECT_TRUE(shots.empty()) << shots.front().clip;
        return;
    }
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, c.expectedClip);
    EXPECT_NEAR(shots[0].volume, 0.9f * c.volume, 1e-5f);
    EXPECT_FLOAT_EQ(footsteps->waitTime, 0);
    // This wait matches none of the fixture's posture waits of 0.2, 0.3 and 0.4, so it cannot have
    // been taken from them.
    EXPECT_FLOAT_EQ(footsteps->nextWaitTime, 0.1f);
}

// Ladder clips come before water. Without them a ladder in water falls back to the splash, and a
// ladder on land is silent.
INSTANTIATE_TEST_SUITE_P(
    Timer, FootstepsTimedTest,
    ::testing::Values(TimedCase{"ladder", State::Stand, true, false, true, "Rung", 0.3f},
                      TimedCase{"ladder in water with ladder clips", State::Stand, true, true, true, "Rung", 0.3f},
                      TimedCase{"ladder in water without ladder clips", State::Stand, true, true, false, "Splash", 0.4f},
                      TimedCase{"ladder without clips on land", State::Stand, true, false, false, "", 0},
                      TimedCase{"water", State::Crouch, false, true, false, "Splash", 0.4f},
                      TimedCase{"prone in water", State::Prone, false, true, false, "", 0},
                      TimedCase{"dry ground waits for contacts", State::Stand, false, false, true, "", 0}),
    [](const ::testing::TestParamInfo<TimedCase>& info) { return testhost::CaseName(info.index, info.param.name); });

TEST_F(FootstepsTest, ALandingPlaysTwoDifferentStepsAShortGapApart) {
    // The contact makes no sound here. It only records the surface from which the landing steps
    // take their clips.
    Touch(deck);
    footsteps->OnJump();
    auto shots = Shots();
    ASSERT_EQ(shots.size(), 1u) << "the first step is at once";
    EXPECT_NEAR(shots[0].volume, 0.9f * footsteps->volumeJump, 1e-5f);
    const int64_t first = shots[0].frame;
    RunUntil([] { return Shots().size() == 2; }, 20, "the second landing step");
    shots = Shots();
    ASSERT_EQ(shots.size(), 2u);
    // The gap can only be a whole number of frames. At 60 frames a second 0.075 s is 4.5 frames,
    // so the second step falls on the fifth, 0.083 s after the first, hence the one-frame
    // allowance.
    const double gap = static_cast<double>(shots[1].frame - first) * frameDelta;
    EXPECT_GE(gap, 0.075 - 1e-6);
    EXPECT_LT(gap, 0.075 + frameDelta);
    EXPECT_NE(shots[0].clip, shots[1].clip) << "two picks in a row never repeat";
    // Half a second more would bring out a third step if the landing went on repeating.
    StepSeconds(0.5);
    EXPECT_EQ(Shots().size(), 2u);
}

TEST_F(FootstepsTest, NoLandingStepsOnALadderInWaterOrWithoutClips) {
    Touch(deck);
    // One obstacle is set at a time and the previous one cleared, so each OnJump has a single
    // reason to stay silent.
    controller->ladderReady = true;
    Walk(0);
    footsteps->OnJump();
    controller->ladderReady = false;
    controller->isInWater = true;
    Walk(0);
    footsteps->OnJump();
    controller->isInWater = false;
    Walk(0);
    Touch(tiles);  // no clips, defaults not allowed
    footsteps->OnJump();
    // Longer than the 0.075 s between landing steps, so a delayed second step would be caught as
    // well.
    StepSeconds(0.3);
    EXPECT_TRUE(Shots().empty());
}

TEST_F(FootstepsTest, AnimationEventStepsFollowThePostureAndLeaveTheTimerAlone) {
    // PlayFootstep is given no surface, so a contact has to name one first.
    Touch(deck);
    footsteps->PlayFootstep();
    EXPECT_TRUE(Shots().empty()) << "only when event based";
    footsteps->eventBasedFootsteps = true;
    struct Row {
        State posture;
        bool running;
        float volume;  // 0: silent
    };
    for (Row r : {Row{State::Stand, false, 0.6f}, Row{State::Stand, true, 0.7f}, Row{State::Crouch, false, 0.5f},
                  Row{State::Prone, false, 0}}) {
        // Cleared for each row, so that the count of one refers to that row's step alone.
        engine::AudioSystem::ClearCalls();
        Walk(2, r.posture, r.running);
        const float timer = footsteps->waitTime;
        footsteps->PlayFootstep();
        auto shots = Shots();
        if (r.volume == 0) {
            EXPECT_TRUE(shots.empty()) << "prone";
        } else {
            ASSERT_EQ(shots.size(), 1u);
            EXPECT_NEAR(shots[0].volume, 0.9f * r.volume, 1e-5f);
        }
        EXPECT_FLOAT_EQ(footsteps->waitTime, timer);
    }
}

TEST_F(FootstepsTest, TheSlideLoopFadesInAndOutAndGivesTheSourceBack) {
    auto slide = engine::AudioClip::Create("Slide", 2);
    footsteps->slidingSound = slide;
    // This stays true for the whole test, so the drop in speed is what ends the loop.
    controller->sliding = true;
    Walk(3);
    ASSERT_TRUE(footsteps->slidePlaying);
    EXPECT_EQ(source->clip, slide);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying());
    for (int i = 0; i < 30; ++i) Walk(3);
    EXPECT_FLOAT_EQ(source->volume, footsteps->slidingVolume);

    // Slower than the slide speed: the loop stops fading in and fades out.
    Walk(0.5f);
    // Two flags follow the loop. slidePlaying drops as soon as the player is too slow, while
    // slideVolState stays true until the fade-out is done. Only then is the source stopped and its
    // clip, loop flag and volume given back for footsteps.
    EXPECT_FALSE(footsteps->slidePlaying);
    EXPECT_TRUE(footsteps->slideVolState);
    EXPECT_LT(source->volume, footsteps->slidingVolume);
    EXPECT_TRUE(source->isPlaying());
    for (int i = 0; i < 30; ++i) Walk(0.5f);
    EXPECT_FALSE(footsteps->slideVolState);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_FALSE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0.9f) << "the volume the source had at creation";
}

TEST_F(FootstepsTest, AMissingSourceIsReportedOnceAtTheFirstStep) {
    footsteps->footstepsAudio = nullptr;
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
    for (int i = 0; i < 3; ++i) {
        // Fifteen frames are 0.25 s, more than the 0.2 s walking wait, so each of the three
        // contacts takes a step and could log the error again.
        for (int f = 0; f < 15; ++f) Walk(2);
        Touch(deck);
        EXPECT_FLOAT_EQ(footsteps->waitTime, 0) << "the step is taken, only unheard";
    }
    EXPECT_EQ(logs.Count("No footstepsAudio"), 1) << logs.Dump();
}

}  // namespace
