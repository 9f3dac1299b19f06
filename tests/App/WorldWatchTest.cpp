/*
 * Builds small scenes by hand and checks which lines a WorldWatch reports for texts, screens and
 * lights. Each test changes an object, runs Frames, which steps the engine and then polls the
 * watcher, and compares the lines a listener has gathered. Take empties that list, so a comparison
 * covers what was reported since the previous Take. The first polls set the baseline, which is why
 * the tests run a few frames and expect no lines before they change anything.
 */
#include "App/WorldWatch.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Observations.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/RenderTexture.h"
#include "Engine/Rendering/TextMesh.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A small office: a keypad display, a monitor fed by two cameras, a TV with pictures, a lamp. The
// watcher polls after each frame, as the runner does.
class WorldWatchTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Three kinds are kept and the rest dropped, so other observations made during a frame
        // can't upset the exact comparisons below.
        token = engine::AddObservationListener([this](engine::ObservationKind kind, const std::string& text) {
            if (kind == engine::ObservationKind::Text || kind == engine::ObservationKind::Screen ||
                kind == engine::ObservationKind::Light)
                lines.push_back(std::string(engine::ObservationKindName(kind)) + ": " + text);
        });
    }
    // The listener captures this fixture by pointer, so it has to go before the fixture does; a
    // later observation would otherwise write to a destroyed list.
    void TearDown() override {
        engine::RemoveObservationListener(token);
        EngineTest::TearDown();
    }

    // The poll follows the step, so a change made before Frames(1) is judged within that same
    // call, and two changes made between polls show as their end result.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Step();
            watch.Poll();
        }
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }

    // Every call makes its own material, so changing one screen's picture leaves the others alone.
    // The renderer sits on a child, hence names such as "Monitor/Screen".
    engine::MeshRenderer* Screen(const std::string& owner, std::shared_ptr<engine::Texture> picture) {
        auto* renderer = Spawn("Screen", Spawn(owner))->AddComponent<engine::MeshRenderer>();
        auto material = engine::Material::Create("ScreenMaterial");
        material->SetMainTexture(std::move(picture));
        renderer->SetSharedMaterial(material);
        return renderer;
    }
    // The camera starts disabled, so its target counts as a dark monitor until a test enables it.
    engine::Camera* FeedCamera(const std::string& name, const std::shared_ptr<engine::RenderTexture>& target) {
        auto* camera = Spawn(name)->AddComponent<engine::Camera>();
        camera->targetTexture = target;
        camera->SetEnabled(false);
        return camera;
    }

    WorldWatch watch;
    std::vector<std::string> lines;
    int token = 0;
};

using Lines = std::vector<std::string>;

TEST_F(WorldWatchTest, AWorldTextPrintsItsChangesOnceAndNothingOfWhatItWasBuiltWith) {
    auto* display = Spawn("AccessCodeText", Spawn("Keypad"))->AddComponent<engine::TextMesh>();
    display->text = "ENTER CODE";
    Frames(3);
    EXPECT_EQ(Take(), Lines{});

    display->text = "123";
    Frames(3);
    display->text = "DENIED";
    Frames(1);
    // Blanking the display gives no line of its own: four changes are made here, but three are
    // expected.
    display->text = "";
    Frames(2);
    display->text = "GRANTED";
    Frames(3);
    EXPECT_EQ(Take(), (Lines{"text: AccessCodeText: 123", "text: AccessCodeText: DENIED", "text: AccessCodeText: GRANTED"}));

    // Changed while hidden: printed when it shows.
    display->gameObject().SetActive(false);
    display->text = "STAND BY";
    Frames(2);
    EXPECT_EQ(Take(), Lines{});
    display->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(Take(), Lines{"text: AccessCodeText: STAND BY"});
}

TEST_F(WorldWatchTest, AMonitorPrintsTheCameraItShowsAndATvItsPicture) {
    auto feed = engine::RenderTexture::New("MonitorFeed", 256, 256, 16);
    ASSERT_TRUE(feed->Create());
    engine::Camera* lobby = FeedCamera("LobbyCam", feed);
    engine::Camera* archive = FeedCamera("ArchiveCam", feed);
    Screen("Monitor", feed);
    engine::MeshRenderer* tv = Screen("TV", engine::Texture::Create("StandBy", 64, 64));
    Spawn("Wall")->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create("Brick"));
    Frames(3);
    EXPECT_EQ(Take(), Lines{}) << "a monitor that is off and the pictures the scene is built with";

    lobby->SetEnabled(true);
    Frames(3);
    // Both switches fall between two polls, so the watcher goes straight from LobbyCam to
    // ArchiveCam and reports one line.
    lobby->SetEnabled(false);
    archive->SetEnabled(true);
    Frames(2);
    // Two dark frames make the return of the same camera news again, which accounts for the second
    // ArchiveCam line.
    archive->SetEnabled(false);
    Frames(2);
    archive->SetEnabled(true);
    Frames(1);
    tv->material()->SetMainTexture(engine::Texture::Create("InsertTape", 64, 64));
    Frames(2);
    EXPECT_EQ(Take(), (Lines{"screen: Monitor/Screen: LobbyCam", "screen: Monitor/Screen: ArchiveCam",
                             "screen: Monitor/Screen: ArchiveCam", "screen: TV/Screen: InsertTape"}));

    // A screen that already shows a camera when it first appears says so.
    auto second = engine::RenderTexture::New("SecondFeed", 64, 64, 16);
    ASSERT_TRUE(second->Create());
    FeedCamera("YardCam", second)->SetEnabled(true);
    Screen("Booth", second);
    Frames(2);
    EXPECT_EQ(Take(), Lines{"screen: Booth/Screen: YardCam"});
}

TEST_F(WorldWatchTest, ALightSwitchedInPlayPrintsOnAndOffButNotItsStartUp) {
    auto* lamp = Spawn("Bulb", Spawn("DeskLamp"))->AddComponent<engine::Light>();
    auto* hall = Spawn("HallLight")->AddComponent<engine::Light>();
    Frames(1);
    hall->SetEnabled(false);  // the scene's own set-up in its first frames
    Frames(3);
    EXPECT_EQ(Take(), Lines{});

    lamp->SetEnabled(false);
    Frames(1);
    lamp->SetEnabled(true);
    Frames(1);
    lamp->SetEnabled(false);
    lamp->SetEnabled(true);  // off and on within a frame: nothing seen
    Frames(1);
    // Its switching off was silent as part of the start-up, yet switching it on is reported, so
    // the watcher has to have kept the quiet change as its new baseline.
    hall->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(Take(), (Lines{"light: DeskLamp/Bulb off", "light: DeskLamp/Bulb on", "light: HallLight on"}));
}

}  // namespace
