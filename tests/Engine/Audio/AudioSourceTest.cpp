/*
 * Checks playback, one-shots and the listener on a clock of 0.125 s frames, where the 1 s clip
 * made in SetUp ends after exactly eight. Sound is observed in three ways: the source's own state,
 * the calls AudioSystem records by name, and the sound observations collected in heard. The time
 * scale and the observation listener reach beyond the fixture, so TearDown restores the one and
 * removes the other.
 */
#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/AudioTypes.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/Time.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

class AudioSourceTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterAudioTypes();
        engine::InstallAudio();
        frameDelta = 0.125f;  // exact in binary, so lengths end on known frames
        clip = engine::AudioClip::Create("Siren", 1.0f);
        source = Spawn("Speaker")->AddComponent<engine::AudioSource>();
        source->clip = clip;
        // The listener captures this, so it has to be removed before the fixture is destroyed.
        observer = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (kind == engine::ObservationKind::Sound) heard.push_back(text);
        });
    }
    void TearDown() override {
        engine::RemoveObservationListener(observer);
        engine::Time::SetTimeScale(1);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::AudioClip> clip;
    engine::AudioSource* source = nullptr;
    std::vector<std::string> heard;
    int observer = 0;
};

TEST_F(AudioSourceTest, PlaybackAdvancesWithUnscaledTimeAndEndsAtTheClipLength) {
    // Game time stands still here, yet four frames still play 0.5 s.
    engine::Time::SetTimeScale(0);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Step(4);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    Step(3);
    EXPECT_TRUE(source->isPlaying()) << "0.875 s of 1 s";
    Step(1);
    EXPECT_FALSE(source->isPlaying());
    // Reaching the end puts the position back to 0 instead of leaving it at 1.
    EXPECT_FLOAT_EQ(source->time(), 0);
    EXPECT_EQ(heard, std::vector<std::string>{"Siren (Speaker)"});
    auto plays = engine::AudioSystem::CallsNamed("Play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].object, "Speaker");
    EXPECT_EQ(plays[0].clip, "Siren");
}

TEST_F(AudioSourceTest, LoopPauseSeekAndGlobalPause) {
    source->loop = true;
    // A seek before Play sets the starting point. Six frames add 0.75 s, and 0.5 + 0.75 = 1.25
    // wraps to 0.25 in the 1 s clip.
    source->SetTime(0.5f);
    source->Play();
    Step(6);
    EXPECT_FLOAT_EQ(source->time(), 0.25f) << "wrapped";
    EXPECT_TRUE(source->isPlaying());

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Step(3);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    source->UnPause();
    // UnPause has already released the source, so only the listener holds it now.
    engine::AudioListener::SetPause(true);
    Step(3);
    EXPECT_FLOAT_EQ(source->time(), 0.25f) << "listener pause holds every source";
    engine::AudioListener::SetPause(false);
    Step(2);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);

    source->SetTime(7);
    EXPECT_FLOAT_EQ(source->time(), 1.0f) << "seeks are clamped to the clip";
    engine::AudioListener::SetVolume(3);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
    engine::AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);
}

TEST_F(AudioSourceTest, DeactivatingOrDisablingStopsAndADisabledSourceRefusesToPlay) {
    // Two ways of switching a source off and on, which are expected to act alike. The lambdas
    // capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*off)(engine::AudioSource&);
        void (*on)(engine::AudioSource&);
    } cases[] = {
        {"object deactivated", [](engine::AudioSource& s) { s.gameObject().SetActive(false); },
         [](engine::AudioSource& s) { s.gameObject().SetActive(true); }},
        {"source disabled", [](engine::AudioSource& s) { s.SetEnabled(false); },
         [](engine::AudioSource& s) { s.SetEnabled(true); }},
    };
    // Off for the loop, as switching the source back on would otherwise start it.
    source->playOnAwake = false;
    for (const Case& c : cases) {
        source->Play();
        Step(2);
        c.off(*source);
        EXPECT_FALSE(source->isPlaying()) << c.what;
        EXPECT_FLOAT_EQ(source->time(), 0) << c.what;
        // Cleared so that the message found below comes from this case and not the one before.
        logs.Clear();
        source->Play();
        EXPECT_FALSE(source->isPlaying()) << c.what;
        EXPECT_TRUE(logs.Contains("can not play a disabled audio source")) << c.what;
        c.on(*source);
        EXPECT_FALSE(source->isPlaying()) << c.what << ": no play on enable";
    }
    // With play-on-enable it starts again whenever it comes back.
    source->playOnAwake = true;
    source->gameObject().SetActive(false);
    source->gameObject().SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndAreTrackedApartFromIsPlaying) {
    auto shot = engine::AudioClip::Create("Click", 0.3f);
    source->volume = 0.5f;
    // The given scale multiplies the source's volume, so this call is recorded at 0.5 * 0.5 =
    // 0.25.
    source->PlayOneShot(shot, 0.5f);
    source->PlayOneShot(shot);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 2);
    EXPECT_EQ(source->clip, clip) << "the source's clip is left alone";
    auto calls = engine::AudioSystem::CallsNamed("PlayOneShot");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FLOAT_EQ(calls[0].volume, 0.25f);
    // Two frames are 0.25 s of the 0.3 s clip; the third passes its end.
    Step(2);
    EXPECT_TRUE(source->isPlayingOneShot());
    Step(1);
    EXPECT_FALSE(source->isPlayingOneShot());
    EXPECT_EQ(heard.size(), 2u);

    source->PlayOneShot(nullptr);
    EXPECT_TRUE(logs.Contains("PlayOneShot without a clip"));
}

TEST_F(AudioSourceTest, ClipAtPointMakesATemporaryPositionalSourceGoneAfterTheClip) {
    engine::Time::SetTimeScale(0);  // its lifetime follows the sound, not game time
    auto* temp = engine::AudioSource::PlayClipAtPoint(engine::AudioClip::Create("Crash", 0.5f), {1, 2, 3}, 0.7f);
    ASSERT_NE(temp, nullptr);
    // The Ref can be asked later whether the object still exists. temp is a plain pointer and must
    // not be used once the object is destroyed.
    engine::Ref<engine::GameObject> object(&temp->gameObject());
    EXPECT_EQ(object->name(), "One shot audio");
    EXPECT_TRUE(object->transform().position() == engine::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(temp->spatialBlend, 1);
    EXPECT_FLOAT_EQ(temp->volume, 0.7f);
    auto calls = engine::AudioSystem::CallsNamed("PlayClipAtPoint");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].position == engine::Vector3(1, 2, 3));
    EXPECT_EQ(heard, std::vector<std::string>{"Crash (One shot audio)"});
    // Three frames are 0.375 s of 0.5 s. The fourth ends the clip and the object with it.
    Step(3);
    EXPECT_TRUE(object.IsValid());
    Step(1);
    EXPECT_FALSE(object.IsValid());

    EXPECT_EQ(engine::AudioSource::PlayClipAtPoint(nullptr, {}, 1), nullptr);
}

}  // namespace
