/*
 * Runs the loading scene from the stored level name to the entered level, checking what is shown
 * and which objects survive. The loader picks the matching scene info, loads in the background and
 * then either switches by itself or waits at 90 percent for a button and a fade. The static load
 * state and current info outlive a single loader, so stale values matter. A level that cannot be
 * resolved leads to the first listed scene with one logged error.
 */
#include "Core/Base/SceneManagment/SceneLoader.h"

#include "Core/Base/SceneManagment/DontDestroyLoad.h"
#include "Core/Base/SceneManagment/SceneTool.h"
#include "Core/Base/SceneManagment/TipsManager.h"
#include "Core/Base/SceneManagment/UIFadePanel.h"
#include "Core/Base/SceneManagment/SceneManagmentTypes.h"
#include "Core/Helpers/Prefs.h"
#include "tests/Core/Base/Managers/Input/InputHandlerTestFixture.h"
#include "tests/Host/CaseName.h"

#include "Engine/Core/Time.h"
#include "Engine/Storage/Preferences.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

#include <memory>
#include <string>

namespace {

using Vorlun::Systems::SceneLoader;
using Kestrane::Scene::SceneTool;

// A loading scene over an input facade with a pad; the levels build as empty scenes.
class SceneLoaderTest : public InputHandlerTest {
protected:
    void SetUp() override {
        InputHandlerTest::SetUp();
        RegisterSceneManagmentTypes();
        engine::Prefs().DeleteAll();
        engine::Runtime& rt = engine::Runtime::Get();
        // Menu comes first in the list, which makes it the scene the fallback tests expect. Other
        // has an info entry too but is not the level asked for.
        rt.SetSceneRegistry({{"Menu", "", 0}, {"Level", "", 1}, {"Other", "", 2}});
        rt.SetSceneBuilder([](const engine::SceneEntry&, engine::Scene&, std::string&) { return true; });
        ReadyFacade();
        background = std::make_shared<engine::Sprite>();
    }

    // Builds the loader on an inactive object and activates it last, so the loader and the tips
    // start with all their references set. The level name has to be stored before the first frame
    // is run.
    SceneLoader* MakeLoader(bool switchManually) {
        engine::GameObject* object = Spawn("Loader");
        object->SetActive(false);
        loader = object->AddComponent<SceneLoader>();
        // The entry for Other comes first on purpose: a loader that took the first info instead of
        // matching the scene name would show "Elsewhere".
        loader->SceneInfos.push_back({"Other", "Elsewhere", "", "", "", nullptr});
        loader->SceneInfos.push_back({"Level", "The Street", "", "A hub", "", background});
        loader->SwitchManually = switchManually;
        spinner = Spawn("Spinner", object);
        prompt = Spawn("ManualSwitchText", object);
        loader->Spinner = spinner;
        loader->ManualSwitchText = prompt;
        levelImage = Spawn("Background", object)->AddComponent<engine::Image>();
        loader->LevelBackground = levelImage;
        tipsText = Spawn("TipsText", object)->AddComponent<engine::Text>();
        auto* tips = object->AddComponent<Vorlun::Systems::TipsManager>();
        tips->TipsText = tipsText;
        tips->Tips.push_back({"Look around.", ""});
        tips->TipTime = 5;
        loader->TipsManager = tips;
        object->SetActive(true);
        return loader;
    }
    // An object marked to outlive scene loads, started so the mark applies.
    engine::Ref<engine::GameObject> Kept() {
        engine::GameObject* o = Spawn("Carried");
        o->AddComponent<Vorlun::Systems::DontDestroyLoad>();
        // The reference becomes invalid when the object is destroyed, so a test can ask about
        // survival without touching a dead pointer.
        return engine::Ref<engine::GameObject>(o);
    }
    std::string ActiveScene() const { return engine::Runtime::Get().activeScene()->name(); }

    std::shared_ptr<engine::Sprite> background;
    SceneLoader* loader = nullptr;
    engine::GameObject* spinner = nullptr;
    engine::GameObject* prompt = nullptr;
    engine::Image* levelImage = nullptr;
    engine::Text* tipsText = nullptr;
};

TEST_F(SceneLoaderTest, RunsAtTimeScaleOneShowsTheLevelAndSwitchesByItselfKeepingMarkedObjects) {
    engine::Time::SetTimeScale(0);  // the level was left paused
    Prefs::Game_LevelName("Level");
    engine::Ref<engine::GameObject> carried = Kept();
    MakeLoader(false);
    Step();
    // Loading has to leave the paused state behind, since timed steps such as tips and fades would
    // stand still at scale zero.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(spinner->activeSelf());
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_EQ(SceneLoader::CurrentInfo.LevelName, "The Street");
    // Compares the shared sprite itself, which only the info for Level carries.
    EXPECT_EQ(levelImage->sprite, background);
    RunUntil([&] { return ActiveScene() == "Level"; }, 20, "level entered");
    EXPECT_TRUE(carried.IsValid());  // an automatic switch keeps what is marked
    EXPECT_EQ(SceneLoader::CurrentInfo.LevelName, "The Street");  // lives for the process
}

// Follows a manual switch in order: loading without a prompt, the prompt at 90 percent, a wait for
// the button, the fade, then the level. The stale LoadingDone must not bring the prompt up early.
TEST_F(SceneLoaderTest, ManualSwitchPromptsOnlyAfterNinetyPercentAndDropsMarkedObjectsBeforeEntering) {
    Prefs::Game_LevelName("Level");
    SceneTool::LoadingDone = true;  // left over from an earlier load of this run
    engine::Ref<engine::GameObject> carried = Kept();
    MakeLoader(true);
    auto* fade = Spawn("BlackScreen")->AddComponent<UIFadePanel>();
    fade->FadeInSpeed = 4;
    // The fade is connected before the first frame, so the loader has it from the start.
    loader->BlackScreenFade = fade;
    Step();
    int frames = 0;
    for (; frames < 30; ++frames) {
        // The small margin absorbs float rounding, as progress may stop a hair under 0.9. The null
        // check covers frames before the load has begun.
        if (SceneTool::async && SceneTool::async->progress() + 0.0001f >= 0.9f) break;
        EXPECT_FALSE(prompt->activeSelf()) << "frame " << frames;
        Step();
    }
    // Fewer than 30 frames means the loop ended through progress, not by running out. More than
    // zero means the hidden prompt was really checked at least once.
    ASSERT_LT(frames, 30);
    EXPECT_GT(frames, 0);
    // Gives the loader two frames to notice the progress and swap the spinner and tips for the
    // prompt.
    Step();
    Step();
    EXPECT_TRUE(SceneTool::LoadingDone);
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_FALSE(spinner->activeSelf());
    EXPECT_FALSE(tipsText->gameObject().activeSelf());
    Step(60);
    EXPECT_NE(ActiveScene(), "Level");  // waits for the player
    // The load is held just short of completion for the whole wait, so the level is ready but not
    // entered.
    EXPECT_NEAR(SceneTool::async->progress(), 0.9f, 0.0001f);
    EXPECT_TRUE(carried.IsValid());

    Hold("<Gamepad>/buttonWest");
    Step(2);
    // The fade must still be running two frames after the button, which shows that the level waits
    // for it.
    EXPECT_FALSE(fade->IsFadedIn());
    EXPECT_NE(ActiveScene(), "Level");  // the black screen first
    RunUntil([&] { return ActiveScene() == "Level"; }, 40, "level entered");
    // Unlike the automatic switch, the manual one drops objects marked to persist.
    EXPECT_FALSE(carried.IsValid());  // unloaded with the loading scene
}

// One way a level can fail to resolve. With writeKey false no name is stored and level goes
// unused; error is the full message expected.
struct FallbackCase {
    const char* name;
    bool writeKey;
    const char* level;
    const char* error;
};

class SceneLoaderFallbackTest : public SceneLoaderTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(SceneLoaderFallbackTest, GoesToTheFirstSceneWithOneErrorInsteadOfSpinning) {
    const FallbackCase& c = GetParam();
    if (c.writeKey) Prefs::Game_LevelName(c.level);
    MakeLoader(false);
    RunUntil([&] { return ActiveScene() == "Menu"; }, 20, "first scene");
    // Counting exactly one message also catches a loader that repeats its error on each frame
    // while it waits.
    EXPECT_EQ(logs.Count(c.error), 1) << logs.Dump();
}

// A missing key and a stored name that is not in the list are separate failures with their own
// messages, though both end in the same scene.
INSTANTIATE_TEST_SUITE_P(
    MissingLevels, SceneLoaderFallbackTest,
    ::testing::Values(
        FallbackCase{"absent key", false, "",
                     "[SceneLoader] Loading Error: Could not retrieve the scene from registry that should be loaded!"},
        FallbackCase{"unlisted scene", true, "NoSuchLevel",
                     "[SceneLoader] The scene \"NoSuchLevel\" to load is not in the scene list."},
        FallbackCase{"empty name", true, "", "[SceneLoader] The scene \"\" to load is not in the scene list."}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return testhost::CaseName(info.index, info.param.name); });

}  // namespace
