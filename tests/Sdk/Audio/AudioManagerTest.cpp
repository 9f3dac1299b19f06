/*
 * Checks the audio manager and its scene controller by writing a small catalogue as JSON files,
 * starting a scene object that loads it, and reading back what the audio sources and the engine's
 * call log show. The object carries two sources whose order gives their roles: index 0 plays
 * sounds as one-shots, index 1 plays the music. Music changes fade over frames, so tests step time
 * before they look at it. The manager's state is static and outlives a scene object, which the
 * scene-change test relies on. Entries have to be written before StartScene, because the catalogue
 * is read there.
 */
#include "Sdk/Audio/AudioController.h"
#include "Sdk/Audio/AudioManager.h"
#include "Sdk/SdkSettings/BriselSdkManager.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Assets.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Storage/Preferences.h"
#include "tests/Sdk/SdkTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Brisel::Sdk::AudioController;
using Brisel::Sdk::AudioManager;
using Brisel::Sdk::BriselSdkManager;

// A catalogue written as authored files into the test's own asset folder.
class AudioManagerTest : public sdktest::SdkTest {
protected:
    // The base set-up comes first because it provides tempRoot. The folders are made here because
    // an output stream does not create missing ones.
    void SetUp() override {
        SdkTest::SetUp();
        assets = tempRoot / "assets";
        std::filesystem::create_directories(assets / "Audio" / "Clips");
        engine::Assets::SetRoot(assets);
    }

    // file: the entry's file name (load order is file-name order); clip: empty for none.
    void Entry(const std::string& file, const std::string& name, const std::string& category,
               const std::string& clip, float volume = 1, float clipSeconds = 60) {
        // Without a clip the field is a JSON null, which gives a valid entry that has nothing to
        // play.
        std::string clipField = "null";
        if (!clip.empty()) {
            // The stream is a temporary that closes at the end of the statement, so the file is
            // complete on disk before anything loads it.
            std::ofstream(assets / "Audio" / "Clips" / (clip + ".json"))
                << R"({"type": "AudioClip", "fields": {"length": )" << clipSeconds << "}}";
            // The asset reference leaves out the .json ending that the file on disk has.
            clipField = R"({"$asset": "Audio/Clips/)" + clip + R"("})";
        }
        // Names and categories are pasted in unescaped, so they must not hold quotes or
        // backslashes.
        std::ofstream(assets / "Audio" / (file + ".json"))
            << R"({"type": "BaseAudio", "fields": {"Name": ")" << name << R"(", "Category": ")" << category
            << R"(", "AudioClip": )" << clipField << R"(, "Volume": )" << volume << "}}";
    }
    // The letter prefixes fix the load order, and tests that add entries go on from f_. The
    // street, ship and click volumes differ (0.6, 0.5, 0.8), so a volume tells which kind of entry
    // is playing.
    void StandardCatalogue() {
        Entry("a_click", "Click", "ButtonClick", "click", 0.8f, 0.1f);
        Entry("b_street1", "Street1", "music-street", "street1", 0.6f);
        Entry("c_street2", "Street2", "music-street", "street2", 0.6f);
        Entry("d_street3", "Street3", "music-street", "street3", 0.6f);
        Entry("e_ship", "Ship", "music-ship", "ship", 0.5f);
    }

    // The scene's services object with its sources and controller, started after SDK start-up.
    AudioController* StartScene(const std::string& category = "", int sources = 2) {
        BriselSdkManager::SetIsInitialized(true);
        engine::GameObject* object = Spawn("SdkServices");
        // Sources go on before the controller, in the order that decides their roles. With
        // playOnAwake off, whatever plays was started by the manager.
        for (int i = 0; i < sources; ++i) object->AddComponent<engine::AudioSource>()->playOnAwake = false;
        auto* controller = object->AddComponent<AudioController>();
        // Set before the frame below, in which the controller starts and reads it.
        controller->DefaultSceneMusicCategory = category;
        Step();
        return controller;
    }
    // An index beyond the sources throws std::out_of_range, so it cannot return a stray pointer.
    static engine::AudioSource* Source(AudioController* controller, size_t index) {
        return controller->gameObject().GetComponents<engine::AudioSource>().at(index);
    }
    // An empty name stands for no clip, which lets tests compare without a null check.
    static std::string ClipOf(engine::AudioSource* source) { return source->clip ? source->clip->name() : ""; }

    std::filesystem::path assets;
};

TEST_F(AudioManagerTest, NewInstallHasBothOnAndMusicOffRemembersTheChoiceWithoutPlaying) {
    StandardCatalogue();
    auto* first = StartScene();
    EXPECT_TRUE(AudioManager::IsSoundsEnable());
    EXPECT_TRUE(AudioManager::IsMusicEnable());
    engine::Runtime::Get().Destroy(&first->gameObject());
    Step();

    // Written straight to the preferences, past the manager, so only a reload at the next start
    // can pick it up.
    engine::Prefs().SetInt(AudioManager::MusicKey, 0);
    auto* controller = StartScene();  // each start reloads the switches
    EXPECT_FALSE(AudioManager::IsMusicEnable());
    AudioManager::PlayMusic("music-ship");
    StepSeconds(3);
    // With music off, the request is still remembered as the current music, but the source gets no
    // clip.
    ASSERT_NE(AudioManager::CurrentMusic(), nullptr);
    EXPECT_EQ(AudioManager::CurrentMusic()->Name, "Ship");
    EXPECT_FALSE(Source(controller, 1)->isPlaying());
    EXPECT_EQ(Source(controller, 1)->clip, nullptr);

    // Switched on again, a track that never started stays silent until music is asked for.
    AudioManager::SetMusicEnabled(true);
    EXPECT_FALSE(Source(controller, 1)->isPlaying());
    AudioManager::PlayMusic("music-ship");
    StepSeconds(3);
    EXPECT_TRUE(Source(controller, 1)->isPlaying());
    EXPECT_EQ(ClipOf(Source(controller, 1)), "ship");
}

TEST_F(AudioManagerTest, SoundPlaysOnceAtTheEntryVolumeTimesTheAskedVolume) {
    StandardCatalogue();
    auto* controller = StartScene();
    // Clears the log so that index 0 and the counts below refer to this test's own sounds.
    engine::AudioSystem::ClearCalls();
    AudioManager::PlaySound("ButtonClick", "", false, 0.5f);
    auto shots = engine::AudioSystem::CallsNamed("PlayOneShot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "click");
    // The entry's 0.8 times the asked 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(shots[0].volume, 0.4f);
    EXPECT_EQ(Source(controller, 0)->oneShotCount(), 1);
    EXPECT_EQ(Source(controller, 1)->oneShotCount(), 0);  // the music source is left alone

    AudioManager::PlayButtonClick();
    AudioManager::PlaySound("", "Click", true);  // stopOther cuts what still plays
    // Three sounds have been asked for by now, but the last one cut the two before it, so one is
    // left.
    EXPECT_EQ(Source(controller, 0)->oneShotCount(), 1);
    // No volume was asked for, so the entry's own 0.8 is used unchanged.
    EXPECT_EQ(engine::AudioSystem::CallsNamed("PlayOneShot").back().volume, 0.8f);

    AudioManager::SetSoundsEnabled(false);
    AudioManager::PlayButtonClick();
    // Still the three from before: the click asked for with sounds off adds none.
    EXPECT_EQ(engine::AudioSystem::CallsNamed("PlayOneShot").size(), 3u);
    // Saved at once: the switch survives a restart.
    ASSERT_TRUE(engine::Prefs().Open(engine::Prefs().FilePath()));
    EXPECT_EQ(engine::Prefs().GetInt(AudioManager::SoundKey, 1), 0);
}

TEST_F(AudioManagerTest, LookupFailuresNameWhatWasAskedFor) {
    StandardCatalogue();
    Entry("f_silent", "Silent", "", "", 1);
    StartScene();
    std::string error;
    // The error text shows both keys as (category,name), with an empty place for the one not
    // given.
    EXPECT_EQ(AudioManager::GetAudio("X", "", &error), nullptr);
    EXPECT_EQ(error, "Audio (X,) was not found");
    EXPECT_EQ(AudioManager::GetAudio("", "", &error), nullptr);
    EXPECT_EQ(error, "Category and Name is null");
    EXPECT_EQ(AudioManager::GetAudio("", "Silent", &error), nullptr);  // by name only with a clip
    EXPECT_EQ(error, "Audio (,Silent) was not found");
    // A category the catalogue lacks falls back to the name.
    ASSERT_NE(AudioManager::GetAudio("nothing", "Ship"), nullptr);

    logs.Clear();
    AudioManager::PlayMusic("X");
    AudioManager::PlaySound("Y");
    // Music and sound failures carry different tags, so a log line tells which kind of request
    // failed.
    EXPECT_EQ(logs.Errors(), (std::vector<std::string>{"[AudioManager] Audio (X,) was not found",
                                                       "[AudioSource] Audio (Y,) was not found"}));
    EXPECT_EQ(AudioManager::CurrentMusic(), nullptr);
}

TEST_F(AudioManagerTest, CategoryDrawsEachEntryAndANameTakesTheFirstInLoadOrder) {
    StandardCatalogue();
    Entry("g_twin", "Twin", "twins", "twinA");
    Entry("h_twin", "Twin", "twins", "twinB");
    StartScene();
    std::set<std::string> drawn;
    // With even draws, a given track is missed 100 times in a row with a chance of (2/3)^100, so a
    // failure here means a track cannot be drawn. The current music changes within the call, so no
    // frames are needed.
    for (int i = 0; i < 100; ++i) {
        AudioManager::PlayMusic("music-street");
        drawn.insert(AudioManager::CurrentMusic()->Name);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"Street1", "Street2", "Street3"}));
    // Repeated because a random pick between the twins would give "twinA" ten times in a row only
    // once in 1024 runs.
    for (int i = 0; i < 10; ++i) {
        AudioManager::PlayMusic("", "Twin");
        EXPECT_EQ(AudioManager::CurrentMusic()->AudioClip->name(), "twinA");
    }
    ASSERT_EQ(AudioManager::AllSongsByCategory().at("twins").size(), 2u);
    // Five standard entries plus the two twins.
    EXPECT_EQ(AudioManager::AllSongs().size(), 7u);
}

TEST_F(AudioManagerTest, FirstMusicStartsWithoutFadeOutThenTracksCrossFadeOverTwoSeconds) {
    StandardCatalogue();
    auto* controller = StartScene("music-ship");
    engine::AudioSource* music = Source(controller, 1);
    Step();
    ASSERT_TRUE(music->isPlaying());  // no clip yet: the fade-out takes no time
    EXPECT_EQ(ClipOf(music), "ship");
    EXPECT_TRUE(music->loop);
    // The fade-in has only begun, so the volume is still near zero.
    EXPECT_LT(music->volume, 0.1f);
    StepSeconds(1);
    EXPECT_GT(music->volume, 0.1f);
    EXPECT_LT(music->volume, 0.5f);
    // Together with the second before, this passes the 2 s fade, so the volume has reached the
    // entry's 0.5.
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);

    // The next track: the old one fades to silence over 2 s first, then the new one starts.
    AudioManager::PlayMusic("", "Street2");
    StepSeconds(1);
    EXPECT_EQ(ClipOf(music), "ship");
    EXPECT_GT(music->volume, 0.0f);
    EXPECT_LT(music->volume, 0.5f);
    // 2.1 s after the request the fade-out is over and the new clip has just begun its own
    // fade-in.
    StepSeconds(1.1);
    EXPECT_EQ(ClipOf(music), "street2");
    EXPECT_LT(music->volume, 0.1f);
    StepSeconds(2.1);
    EXPECT_FLOAT_EQ(music->volume, 0.6f);

    // Quick calls: the one current when the fade ends plays, once.
    engine::AudioSystem::ClearCalls();
    AudioManager::PlayMusic("", "Street1");
    // Ten frames are far less than the 2 s fade-out, so the second request arrives while the first
    // still waits for its turn.
    Step(10);
    AudioManager::PlayMusic("", "Street3");
    StepSeconds(4.5);
    EXPECT_EQ(ClipOf(music), "street3");
    // One Play call shows that Street1 was passed over and never started, not even briefly.
    EXPECT_EQ(engine::AudioSystem::CallsNamed("Play").size(), 1u);
    EXPECT_FLOAT_EQ(music->volume, 0.6f);
}

TEST_F(AudioManagerTest, MusicSwitchMutesAtOnceWhileTheClipRunsAndRestoresTheEntryVolume) {
    StandardCatalogue();
    auto* controller = StartScene("music-ship");
    engine::AudioSource* music = Source(controller, 1);
    StepSeconds(3);
    // Muting sets the volume to 0 and does not stop the clip, so switching on again needs no
    // restart or fade.
    AudioManager::SetMusicEnabled(false);
    EXPECT_EQ(music->volume, 0.0f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(engine::Prefs().GetInt(AudioManager::MusicKey, 1), 0);
    AudioManager::SetMusicEnabled(true);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);

    // Off in the middle of a fade-in: the fade goes on silently instead of bringing the music back.
    AudioManager::PlayMusic("", "Street1");
    // 2 s of fade-out and then 0.5 s of the new track's fade-in, which puts the switch in the
    // middle of it.
    StepSeconds(2.5);
    AudioManager::SetMusicEnabled(false);
    // Longer than the 1.5 s left of the fade-in, so a fade that ignored the switch would have
    // reached full volume by now.
    StepSeconds(2.5);
    EXPECT_EQ(ClipOf(music), "street1");
    EXPECT_EQ(music->volume, 0.0f);
}

TEST_F(AudioManagerTest, NextSceneReplaysTheCurrentMusicThenItsOwnCategoryReplacesIt) {
    StandardCatalogue();
    auto* street = StartScene("music-street");
    StepSeconds(3);
    // The category draws one of three tracks at random, so the name is kept for comparison.
    const std::string playing = AudioManager::CurrentMusic()->Name;
    engine::Runtime::Get().Destroy(&street->gameObject());
    Step();

    auto* quiet = StartScene();  // no category of its own: the music goes on, from its beginning
    // Half a second is enough: the new scene's source has no clip yet, so there is no fade-out to
    // wait for.
    StepSeconds(0.5);
    EXPECT_EQ(AudioManager::CurrentMusic()->Name, playing);
    EXPECT_TRUE(Source(quiet, 1)->isPlaying());
    engine::Runtime::Get().Destroy(&quiet->gameObject());
    Step();

    auto* ship = StartScene("music-ship");
    StepSeconds(3);
    EXPECT_EQ(AudioManager::CurrentMusic()->Name, "Ship");
    EXPECT_EQ(ClipOf(Source(ship, 1)), "ship");
}

TEST_F(AudioManagerTest, EntryWithoutACategoryIsSkippedAndTheRestOfTheCatalogueWorks) {
    StandardCatalogue();
    Entry("f_lost", "Lost", "", "lost");
    auto* controller = StartScene("music-ship");
    EXPECT_TRUE(AudioManager::IsInitialized());
    EXPECT_TRUE(logs.Contains("[AudioManager] catalogue entry \"Lost\" (Audio/f_lost) has no category"));
    EXPECT_EQ(AudioManager::AllSongsByCategory().count(""), 0u);
    // ButtonClick, music-street and music-ship; the empty category is not added as a fourth.
    EXPECT_EQ(AudioManager::AllSongsByCategory().size(), 3u);
    StepSeconds(3);
    EXPECT_EQ(ClipOf(Source(controller, 1)), "ship");
    AudioManager::PlayMusic("", "Lost");  // still reachable by its name
    StepSeconds(3);
    EXPECT_EQ(ClipOf(Source(controller, 1)), "lost");
}

TEST_F(AudioManagerTest, ClipLessEntryLogsAndPlaysNothing) {
    StandardCatalogue();
    Entry("f_broken", "Broken", "broken", "");
    auto* controller = StartScene("music-ship");
    StepSeconds(3);
    engine::AudioSystem::ClearCalls();
    logs.Clear();
    // A search by category does find an entry without a clip, so the missing clip is noticed only
    // when it is about to be played.
    AudioManager::PlayMusic("broken");
    AudioManager::PlaySound("broken");
    StepSeconds(3);
    EXPECT_EQ(AudioManager::CurrentMusic()->Name, "Ship");  // the music goes on
    EXPECT_EQ(ClipOf(Source(controller, 1)), "ship");
    // Stays empty through 3 s, longer than a fade-out, so no change of track was waiting either.
    EXPECT_TRUE(engine::AudioSystem::calls().empty());
    ASSERT_EQ(logs.Errors().size(), 2u);
    EXPECT_TRUE(logs.Contains("[AudioManager] Audio (broken,) chose \"Broken\", which has no clip"));
    EXPECT_TRUE(logs.Contains("[AudioSource] Audio (broken,) chose \"Broken\", which has no clip"));
}

TEST_F(AudioManagerTest, ControllerWithOneSourceLogsAndPlaysNothing) {
    StandardCatalogue();
    auto* controller = StartScene("music-ship", 1);
    StepSeconds(3);
    EXPECT_TRUE(logs.Contains("needs two audio sources (sound, then music), found 1"));
    // A missing source does not keep the catalogue from loading; only playback is off.
    EXPECT_TRUE(AudioManager::IsInitialized());
    AudioManager::PlayButtonClick();
    EXPECT_FALSE(Source(controller, 0)->isPlaying());
    EXPECT_EQ(Source(controller, 0)->oneShotCount(), 0);
    EXPECT_TRUE(engine::AudioSystem::calls().empty());
}

TEST_F(AudioManagerTest, BeforeInitNothingPlaysAndTheMisuseIsLogged) {
    StandardCatalogue();
    AudioManager::PlayMusic("music-ship");
    AudioManager::PlaySound("ButtonClick");
    // One line for each call, so neither request is dropped silently.
    EXPECT_EQ(logs.Count("[Brisel] You need init AudioManager before use"), 2);
    EXPECT_EQ(AudioManager::CurrentMusic(), nullptr);
}

TEST_F(AudioManagerTest, BundledCatalogueHasTheNamedCategoriesWithClips) {
    engine::Assets::SetRoot(SHIPWRECK_ASSETS_DIR);
    auto init = AudioManager::Init();
    // Loading runs over time, so it has to be driven to its end before the categories are read.
    Finish(init);
    const auto& categories = AudioManager::AllSongsByCategory();
    for (const char* category : {"ButtonClick", "music-street", "music-ship", "music-office"}) {
        ASSERT_TRUE(categories.count(category)) << category;
        for (const auto& entry : categories.at(category)) {
            EXPECT_NE(entry->AudioClip, nullptr) << entry->Name;
            // The entry's volume scales what is played, so a zero here would be silent.
            EXPECT_GT(entry->Volume, 0.0f) << entry->Name;
        }
    }
    EXPECT_EQ(logs.Errors(), std::vector<std::string>{});
}

}  // namespace
