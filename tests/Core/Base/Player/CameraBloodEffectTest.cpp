/*
 * Sets the blood effect's public fields, runs whole engine frames and reads back what reached the
 * material. The fixture puts the effect on a spawned camera object, and each test assigns its
 * fields before stepping, because the material is created and filled while a frame is rendered and
 * not when a field is assigned.
 */
#include "Core/Base/Player/Camera/CameraBloodEffect.h"

#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Texture.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

namespace {

class CameraBloodEffectTest : public testhost::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* eye = Spawn("MainCamera");
        eye->AddComponent<engine::Camera>();
        effect = eye->AddComponent<Vorlun::Player::CameraBloodEffect>();
    }
    Vorlun::Player::CameraBloodEffect* effect = nullptr;
};

TEST_F(CameraBloodEffectTest, EachRenderedFrameHandsTheAmountToTheMaterial) {
    effect->bloodShader = "Hidden/BloodEffect";
    effect->distortion = 0.5f;
    effect->bloodTexture = std::make_shared<engine::Texture>();
    effect->bloodAmount = 0.3f;
    Step();
    ASSERT_NE(effect->material, nullptr) << "made on first use";
    EXPECT_EQ(effect->material->shader(), "Hidden/BloodEffect");
    EXPECT_FLOAT_EQ(effect->material->GetFloat("_BloodAmount"), 0.3f);
    EXPECT_FLOAT_EQ(effect->material->GetFloat("_Distortion"), 0.5f);
    EXPECT_EQ(effect->material->GetTexture("_BloodTex"), effect->bloodTexture);
    EXPECT_FALSE(effect->material->HasProperty("_BloodBump")) << "unset textures are left alone";

    // The material from the first frame is kept, so an amount of zero has to be written over the
    // earlier 0.3 and may not be skipped as nothing to draw.
    effect->bloodAmount = 0;
    Step();
    EXPECT_FLOAT_EQ(effect->material->GetFloat("_BloodAmount"), 0);
}

TEST_F(CameraBloodEffectTest, WithoutAShaderThePassDoesNothing) {
    effect->bloodAmount = 0.7f;
    Step(2);
    EXPECT_EQ(effect->material, nullptr);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

}  // namespace
