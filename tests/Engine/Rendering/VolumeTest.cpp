/*
 * Loads post-processing profiles and a lit scene from JSON and checks the values that arrive in
 * the objects. Each test writes its asset under the temporary root, loads it by the same path
 * without the extension, and inspects the result. Errors in the data are expected in the log,
 * while the usable part of the asset still loads.
 */
#include "Engine/Core/Assets.h"
#include "Engine/Rendering/Bloom.h"
#include "Engine/Rendering/ColorGrading.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/RenderingTypes.h"
#include "Engine/Rendering/Vignette.h"
#include "Engine/Rendering/Volume.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class VolumeTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterRenderingTypes();
        engine::Assets::SetRoot(tempRoot);
    }
    void WriteAsset(const std::string& path, const std::string& json) {
        // An output stream does not create folders, so the parent has to exist before the file is
        // opened.
        std::filesystem::create_directories((tempRoot / path).parent_path());
        std::ofstream(tempRoot / (path + ".json")) << json;
    }
};

TEST_F(VolumeTest, ProfileFromDataGivesItsKindsAndNoneForAbsentOnes) {
    // The vignette gives a value without an overrideState and the grading leaves out contrast;
    // both must read as not overridden. A value alone does not switch an override on.
    WriteAsset("Profiles/Arms", R"({"type": "PostProcessProfile", "fields": {"settings": [
        {"type": "ColorGrading", "fields": {"saturation": {"value": -20, "overrideState": true}}},
        {"type": "Vignette", "fields": {"enabled": false, "intensity": {"value": 0.4}}}]}})");
    auto profile = engine::Assets::Load<engine::PostProcessProfile>("Profiles/Arms");
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();

    auto* grading = profile->TryGetSettings<engine::ColorGrading>();
    ASSERT_NE(grading, nullptr);
    EXPECT_TRUE(grading->enabled);
    EXPECT_FLOAT_EQ(grading->saturation.value, -20);
    EXPECT_TRUE(grading->saturation.overrideState);
    EXPECT_FALSE(grading->contrast.overrideState);
    auto* vignette = profile->TryGetSettings<engine::Vignette>();
    ASSERT_NE(vignette, nullptr);
    EXPECT_FALSE(vignette->enabled);
    EXPECT_FALSE(vignette->intensity.overrideState);
    // A kind the data does not list comes back as null, not as an effect with default values.
    EXPECT_EQ(profile->TryGetSettings<engine::Bloom>(), nullptr);

    // A volume's own profile is a copy; the shared asset keeps its values.
    auto* volume = Spawn("Arms")->AddComponent<engine::Volume>();
    volume->sharedProfile = profile;
    // The first call makes the copy and later calls return that same one, as the last check shows.
    // Without that, the override written below would be lost on the next call.
    auto own = volume->profile();
    ASSERT_NE(own, profile);
    own->TryGetSettings<engine::ColorGrading>()->saturation.Override(0);
    EXPECT_FLOAT_EQ(own->TryGetSettings<engine::ColorGrading>()->saturation.value, 0);
    EXPECT_FLOAT_EQ(grading->saturation.value, -20);
    EXPECT_EQ(volume->profile(), own);
}

TEST_F(VolumeTest, BadEffectEntriesAreLoggedAndTheRestLoads) {
    WriteAsset("Profiles/Odd", R"({"type": "PostProcessProfile", "fields": {"settings": [
        {"type": "NoSuchEffect", "fields": {}},
        {"type": "Bloom", "fields": {"intensity": {"value": 2}}},
        {"type": "Bloom", "fields": {"intensity": {"value": 9}}}]}})");
    auto profile = engine::Assets::Load<engine::PostProcessProfile>("Profiles/Odd");
    ASSERT_NE(profile, nullptr);
    // One error is for the unknown type and one for the second Bloom. The first Bloom, with
    // intensity 2, is the single entry kept.
    EXPECT_EQ(logs.Errors().size(), 2u) << logs.Dump();
    ASSERT_NE(profile->TryGetSettings<engine::Bloom>(), nullptr);
    EXPECT_FLOAT_EQ(profile->TryGetSettings<engine::Bloom>()->intensity.value, 2) << "the first of a kind wins";
    EXPECT_EQ(profile->settings.size(), 1u);
}

TEST_F(VolumeTest, LightValuesReadFromData) {
    WriteAsset("Scenes/Lit", R"({"objects": [{"name": "Lamp", "components": [
        {"type": "Light", "fields": {"type": 0, "intensity": 2.5, "color": [1, 0.5, 0], "range": 7}}]}]})");
    // The registry maps the scene name to its asset path and must be set before the scene is
    // loaded by name.
    engine::Runtime::Get().SetSceneRegistry({{"Lit", "Scenes/Lit", 0}});
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Lit"));
    auto* light = engine::FindObjectOfType<engine::Light>();
    ASSERT_NE(light, nullptr) << logs.Dump();
    // The enum is stored as a number in the data, and 0 reads as Spot.
    EXPECT_EQ(light->type, engine::Light::Type::Spot);
    EXPECT_FLOAT_EQ(light->intensity, 2.5f);
    // The data gives three colour components; the missing alpha becomes 1.
    EXPECT_TRUE(light->color == engine::Color(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(light->range, 7);
}

}  // namespace
