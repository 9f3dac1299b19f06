/*
 * Runs both lantern components through shared draw, refill, put-away, hinge and save cases, then
 * tests how each one dims as its oil burns. Make builds the item inactive, applies the settings of
 * the case and activates it; Draw and PutAway then send the switcher's calls and step frames until
 * the lantern shows the result. The tests compare the light, the flame's colour and the model with
 * the lantern's own fields. Make overwrites the fixture's pointers, so they refer to the latest
 * lantern. The timings count on 60 frames a second.
 */
#include "Core/Base/ArmsItems/Item/LanternItem.h"
#include "Core/Base/ArmsItems/Item/LanternItemNew.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/HingeJoint.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "tests/Host/CaseName.h"
#include "tests/Host/TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

namespace {

using Vorlun::Player::LanternItem;
using Vorlun::Player::LanternItemNew;

// Visiting the variant stores a value under its own type, so a number stays a number in the JSON
// that OnLoad is given. The key is copied into k because a structured binding cannot be captured
// directly before C++20.
nlohmann::ordered_json ToJson(const std::map<std::string, Vorlun::Systems::ISaveableArmsItem::Value>& block) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : block) std::visit([&, k = key](const auto& v) { json[k] = v; }, value);
    return json;
}

// A held lantern as the player rig carries it: the item object with the model (first child, with
// the clip player) and the light (its first child the flame mesh), both hidden until drawn.
template <typename T>
class LanternTest : public testhost::EngineTest {
protected:
    // Longer than the 0.3 s after which the instant-hide case interrupts the draw, so the clip is
    // still playing there.
    static constexpr float DrawClip = 0.5f;
    // Long enough for any clip of the model to end; put-aways wait for them.
    static constexpr double ClipsDone = 1.1;

    // Tune runs after the defaults and before activation, so it can override a setting, change the
    // light or add children to the model, and the lantern is created with the outcome. A second
    // call leaves the first lantern in the scene and points the fixture at the new one.
    T* Make(const std::function<void(T&)>& tune = {}) {
        item = Spawn("OilLantern");
        item->SetActive(false);
        model = Spawn("Model", item);
        model->SetActive(false);
        clips = model->AddComponent<engine::Animation>();
        clips->playAutomatically = false;
        AddClip("Draw", DrawClip);
        // Short enough to end while a slow fade is still under way, which separates the end of the
        // clip from the end of the fade.
        AddClip("QuickDraw", 0.1f);
        AddClip("Hide", 0.5f);
        AddClip("Reload", 1.0f);
        AddClip("Idle", 1.0f);
        auto* lightObject = Spawn("Light", item);
        lightObject->SetActive(false);
        light = lightObject->AddComponent<engine::Light>();
        // The lantern records this as fullIntnesity before it darkens the light, so a case that
        // wants another full brightness has to set it in tune.
        light->intensity = 1;
        auto* flameObject = Spawn("Flame", lightObject);
        auto material = engine::Material::Create("Flame");
        // Unequal channels and a full alpha: a tint that lost the colour, or left the alpha alone,
        // would fail the first test.
        material->SetColor("_Color", engine::Color(1, 0.5f, 0.25f, 1));
        flame = flameObject->AddComponent<engine::MeshRenderer>();
        flame->SetSharedMaterial(material);

        T* lantern = item->AddComponent<T>();
        lantern->LanternGO = model;
        lantern->LanternLight = light;
        lantern->DrawAnim = "Draw";
        lantern->HideAnim = "Hide";
        lantern->ReloadAnim = "Reload";
        lantern->IdleAnim = "Idle";
        // A reload at 100 % of oil is refused, while one at 86.7 % or 50 % is accepted.
        lantern->canReloadPercent = 90;
        // In intensity per second: a fade between 0 and 1 takes half a second.
        lantern->hideIntensitySpeed = 2;
        lantern->oilReloadSpeed = 1;
        if (tune) tune(*lantern);
        item->SetActive(true);  // created now, with the settings above, as a scene load does
        Step();
        return lantern;
    }

    // Needs the clip player in place. The clips carry no events, so a test can follow them by
    // their length and by IsPlaying alone.
    void AddClip(const char* name, float length) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->length = length;
        clips->AddClip(clip, name);
    }

    // Waits for isSelected, which is set when the fade-in is complete and not when the draw is
    // asked for. The bound of 120 frames is 2 s, enough for a fade at 1 per second. False means
    // that the lantern was never drawn, so callers assert on it.
    bool Draw(T& lantern) {
        lantern.OnSwitcherSelect();
        return RunUntil([&] { return lantern.isSelected; }, 120, "drawn");
    }
    // Waits for the model to hide, the last visible effect of a put-away. The bound is 3 s,
    // because a clip that is still playing delays the hiding.
    bool PutAway(T& lantern) {
        lantern.OnSwitcherDeselect();
        return RunUntil([&] { return !model->activeSelf(); }, 180, "put away");
    }
    float FlameAlpha() { return flame->material()->GetColor("_Color").a; }

    engine::GameObject* item = nullptr;
    engine::GameObject* model = nullptr;
    engine::Animation* clips = nullptr;
    engine::Light* light = nullptr;
    engine::MeshRenderer* flame = nullptr;
};

// The test framework calls GetName once for each type in the list. Whatever is not LanternItem
// gets the second name, so a third type would need a branch of its own here.
struct LanternNames {
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, LanternItem> ? "LanternItem" : "LanternItemNew";
    }
};

using Lanterns = ::testing::Types<LanternItem, LanternItemNew>;
// Each TYPED_TEST below runs once per class. Fixture members are reached through this-> because
// the base class depends on the type parameter.
TYPED_TEST_SUITE(LanternTest, Lanterns, LanternNames);

TYPED_TEST(LanternTest, DrawFadesInToFullAndPutAwayFadesOutAndHides) {
    TypeParam* lantern = this->Make();
    EXPECT_FLOAT_EQ(this->light->intensity, 0);
    EXPECT_FLOAT_EQ(lantern->fullIntnesity, 1);
    EXPECT_FLOAT_EQ(this->FlameAlpha(), 0);  // the tint keeps the material's colour, alpha follows
    ASSERT_TRUE(this->Draw(*lantern));
    // isSelecting stays true for as long as the lantern is held; it is cleared by the put-away,
    // not by the end of the fade.
    EXPECT_TRUE(lantern->isSelecting);
    EXPECT_FLOAT_EQ(this->light->intensity, 1);
    // The flame's material is read one frame after the draw is complete, when it has taken over
    // the tint.
    this->Step();
    const engine::Color tint = this->flame->material()->GetColor("_Color");
    EXPECT_FLOAT_EQ(tint.g, 0.5f);
    EXPECT_FLOAT_EQ(tint.a, 1);

    // Lets the clips run out first, so that the put-away does not have to wait for them.
    this->StepSeconds(LanternTest<TypeParam>::ClipsDone);
    ASSERT_TRUE(this->PutAway(*lantern));
    EXPECT_FALSE(lantern->isSelected);
    EXPECT_FALSE(lantern->isSelecting);
    EXPECT_FLOAT_EQ(this->light->intensity, 0);
    // The light object is switched off as well; an intensity of 0 alone would not pass.
    EXPECT_FALSE(this->light->gameObject().activeSelf());
    EXPECT_TRUE(this->logs.Errors().empty()) << this->logs.Dump();
}

// A rate of 0 or less (or no number) would leave a fade or a refill waiting for ever, or burn the
// oil at once; such values are refused when the lantern is created, naming the field.
TYPED_TEST(LanternTest, RatesThatAreNotFinitePositiveAreRefusedNamingTheField) {
    // The member pointer lets one loop set different fields, and the text beside it is the name
    // expected in the log.
    struct Case {
        const char* field;
        float TypeParam::*member;
        float value;
    };
    // Zero, negative, not-a-number and infinite values are spread over the three fields.
    // Not-a-number needs a case of its own, since a plain "0 or less" comparison is false for it
    // and would let it through.
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"hideIntensitySpeed", &TypeParam::hideIntensitySpeed, 0},
        {"hideIntensitySpeed", &TypeParam::hideIntensitySpeed, -1},
        {"hideIntensitySpeed", &TypeParam::hideIntensitySpeed, std::nanf("")},
        {"oilReloadSpeed", &TypeParam::oilReloadSpeed, 0},
        {"oilReloadSpeed", &TypeParam::oilReloadSpeed, -inf},
        {"oilLifeInSec", &TypeParam::oilLifeInSec, 0},
        {"oilLifeInSec", &TypeParam::oilLifeInSec, -5},
        {"oilLifeInSec", &TypeParam::oilLifeInSec, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
        // Without this, the count of 1 below would include messages from the passes before.
        this->logs.Clear();
        // The value is written before activation, because the check happens when the lantern is
        // created.
        TypeParam* lantern = this->Make([&](TypeParam& l) { l.*(c.member) = c.value; });
        EXPECT_EQ(this->logs.Count(std::string(c.field) + " must be a finite number above 0"), 1) << this->logs.Dump();

        // The lantern must work in spite of the refused value: it fades in, burns, refills and
        // hides. At 300 s of oil, 3 s use 1 %, which leaves 99. The tolerance of 0.05 % is 0.15 s
        // of burning, less than the draw clip takes, so oil burnt during the draw would fail the
        // check.
        ASSERT_TRUE(this->Draw(*lantern));
        EXPECT_FLOAT_EQ(this->light->intensity, 1);
        this->StepSeconds(3);
        EXPECT_NEAR(lantern->oilPercentage, 99, 0.05);  // 300 s of oil, whatever the refused value

        lantern->oilPercentage = 50;
        this->item->SendMessage("Reload");
        ASSERT_TRUE(lantern->isReloading);
        ASSERT_TRUE(this->RunUntil([&] { return !lantern->isReloading; }, 180, "refilled"));
        EXPECT_FLOAT_EQ(lantern->oilPercentage, 100);
        this->StepSeconds(LanternTest<TypeParam>::ClipsDone);
        ASSERT_TRUE(this->PutAway(*lantern));
        // Switched off so that this lantern does not run on beside the one made in the next pass.
        this->item->SetActive(false);
    }
}

// The put-away interrupts a fade that has reached only part of its target. The target, 1, has to
// be remembered, not the partial brightness, or the next draw would end too dark.
TYPED_TEST(LanternTest, PutAwayDuringTheFadeInKeepsItsTargetForTheNextDraw) {
    TypeParam* lantern = this->Make([](TypeParam& l) {
        l.DrawAnim = "QuickDraw";
        l.hideIntensitySpeed = 1;
    });
    lantern->OnSwitcherSelect();
    this->StepSeconds(0.3);  // the clip is over, the light is about a third up
    ASSERT_FALSE(lantern->isSelected);
    // The two bounds prove that the fade has begun and is not complete; otherwise the put-away
    // would interrupt nothing.
    ASSERT_GT(this->light->intensity, 0.2f);
    ASSERT_LT(this->light->intensity, 0.5f);

    ASSERT_TRUE(this->PutAway(*lantern));
    EXPECT_FLOAT_EQ(lantern->oldIntensity, 1);
    EXPECT_FLOAT_EQ(this->light->intensity, 0);
    // At 1 per second, a fade that had survived the put-away would be complete well within these 2
    // s.
    this->StepSeconds(2);
    EXPECT_FALSE(lantern->isSelected);  // the interrupted fade never marks it drawn
    EXPECT_FALSE(this->model->activeSelf());

    ASSERT_TRUE(this->Draw(*lantern));
    EXPECT_FLOAT_EQ(this->light->intensity, 1);
}

TYPED_TEST(LanternTest, InstantHideDuringTheDrawLeavesItPutAwayAndReadyToDraw) {
    TypeParam* lantern = this->Make([](TypeParam& l) { l.hideIntensitySpeed = 1; });
    lantern->OnSwitcherSelect();
    this->StepSeconds(0.3);
    ASSERT_TRUE(this->clips->IsPlaying("Draw"));
    // The instant hide comes in the middle of the clip and the fade. Nothing left over from that
    // draw may show the model, raise the light or mark the lantern drawn in the 2 s that follow.
    lantern->OnSwitcherDeactivate();
    this->StepSeconds(2);
    EXPECT_FALSE(lantern->isSelected);
    EXPECT_FALSE(this->model->activeSelf());
    EXPECT_FLOAT_EQ(this->light->intensity, 0);
    EXPECT_FLOAT_EQ(lantern->oilPercentage, 100);  // no oil burns in the pocket
    ASSERT_TRUE(this->Draw(*lantern));                 // the draw clip did not freeze with the model
    EXPECT_FLOAT_EQ(this->light->intensity, 1);
}

TYPED_TEST(LanternTest, InstantActivationShowsItAtItsLastBrightness) {
    TypeParam* lantern = this->Make();
    // Different from the full intensity of 1, so the checks show which of the two values is used.
    // They follow the call without a frame between, so activation has to take effect at once, with
    // neither fade nor draw clip.
    lantern->oldIntensity = 0.7f;
    lantern->OnSwitcherActivate();
    EXPECT_TRUE(lantern->isSelected);
    EXPECT_TRUE(this->model->activeSelf());
    EXPECT_TRUE(this->clips->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(this->light->intensity, 0.7f);
    EXPECT_FLOAT_EQ(lantern->FlameTint.a, 0.7f);
    lantern->OnSwitcherDeactivate();
    this->Step();
    EXPECT_FALSE(lantern->isSelected);
    EXPECT_FALSE(lantern->isSelecting);
    EXPECT_FALSE(this->model->activeSelf());
    EXPECT_FLOAT_EQ(this->light->intensity, 0);
}

// The first draw leaves the limits at -30 and 30. The second subtracts secondDrawDiff from both,
// giving -40 and 20. A third draw that lowered them again would give -50 and 10.
TYPED_TEST(LanternTest, HingeLimitsAreLoweredOnceFromTheSecondDraw) {
    engine::HingeJoint* hinge = nullptr;
    TypeParam* lantern = this->Make([&](TypeParam& l) {
        // Make has already set the model when it calls tune, so the hinge can be hung under it
        // here. The height is not 0, so returning to the first pose differs from resetting the
        // position.
        engine::GameObject* swing = this->Spawn("Swing", this->model);
        swing->transform().SetLocalPosition({0, -0.2f, 0});
        hinge = swing->AddComponent<engine::HingeJoint>();
        hinge->useLimits = true;
        hinge->minLimit = -30;
        hinge->maxLimit = 30;
        l.useHingeJoint = true;
        l.hingeLantern = hinge;
        l.secondDrawDiff = 10;
    });
    struct Draw {
        float minLimit;
        float maxLimit;
    };
    const Draw draws[] = {{-30, 30}, {-40, 20}, {-40, 20}};
    for (size_t i = 0; i < std::size(draws); ++i) {
        SCOPED_TRACE("draw " + std::to_string(i + 1));
        ASSERT_TRUE(this->Draw(*lantern));
        EXPECT_FLOAT_EQ(hinge->minLimit, draws[i].minLimit);
        EXPECT_FLOAT_EQ(hinge->maxLimit, draws[i].maxLimit);
        EXPECT_NEAR(hinge->transform().localPosition().y, -0.2f, 1e-5);  // back at the first draw's pose
        hinge->transform().SetLocalPosition({0.1f, -0.5f, 0});            // swung while held
        hinge->transform().SetLocalEulerAngles({20, 0, 0});
        this->StepSeconds(LanternTest<TypeParam>::ClipsDone);
        ASSERT_TRUE(this->PutAway(*lantern));
    }
}

TYPED_TEST(LanternTest, ReloadRestoresOilAndBrightness) {
    TypeParam* lantern = this->Make([](TypeParam& l) {
        l.oilLifeInSec = 30;
        l.oilReloadSpeed = 2;  // done before the next dimming step at 85 %
    });
    ASSERT_TRUE(this->Draw(*lantern));
    this->item->SendMessage("Reload");  // full enough: refused
    EXPECT_FALSE(lantern->isReloading);

    // With 30 s of oil, 4 s burn 13.3 %. The result lies under the reload limit of 90 but above
    // 85, where the stepped lantern would dim again.
    this->StepSeconds(4);  // 100 -> about 86.7 % of oil
    EXPECT_TRUE(lantern->CanReload);
    lantern->oldIntensity = 0.4f;
    this->light->intensity = 0.4f;  // as after dimming
    this->item->SendMessage("Reload");
    ASSERT_TRUE(lantern->isReloading);
    EXPECT_TRUE(this->clips->IsPlaying("Reload"));
    ASSERT_TRUE(this->RunUntil([&] { return !lantern->isReloading; }, 120, "refilled"));
    EXPECT_FLOAT_EQ(lantern->oilPercentage, 100);
    EXPECT_FLOAT_EQ(this->light->intensity, 1);
    EXPECT_FLOAT_EQ(lantern->FlameTint.a, 1);
    // These two fields belong to the stepped lantern; the constexpr branch keeps the other class
    // from having to compile them. A refill restarts the steps: full brightness, with the next
    // step due at 95 %.
    if constexpr (std::is_same_v<TypeParam, LanternItem>) {
        EXPECT_FLOAT_EQ(lantern->reduceIntensity, 1);
        EXPECT_FLOAT_EQ(lantern->reductionFactor, 95);
    }

    this->StepSeconds(LanternTest<TypeParam>::ClipsDone);
    ASSERT_TRUE(this->PutAway(*lantern));
    // Far below the reload limit, so the oil level cannot be the reason for the refusal.
    lantern->oilPercentage = 10;
    this->item->SendMessage("Reload");  // the model is hidden: refused
    EXPECT_FALSE(lantern->isReloading);
}

TYPED_TEST(LanternTest, SaveBlockRoundTripsAndTheNextDrawFadesInToTheSavedBrightness) {
    TypeParam* saved = this->Make();
    // Three different values, so keys that were swapped on saving or loading would show.
    saved->oilPercentage = 42;
    saved->oldIntensity = 0.6f;
    saved->FlameTint.a = 0.3f;
    const nlohmann::ordered_json block = ToJson(saved->OnSave());
    EXPECT_EQ(block.size(), 3u);
    EXPECT_FLOAT_EQ(block.at("lightPercentage").get<float>(), 42);
    EXPECT_FLOAT_EQ(block.at("lightIntensity").get<float>(), 0.6f);
    EXPECT_FLOAT_EQ(block.at("flameAlpha").get<float>(), 0.3f);

    // From here on the fixture's light belongs to the loaded lantern. The block passes through
    // text, so the numbers are also shown to survive printing and parsing.
    TypeParam* loaded = this->Make();
    loaded->OnLoad(nlohmann::ordered_json::parse(block.dump()));
    EXPECT_FLOAT_EQ(loaded->oilPercentage, 42);
    EXPECT_FLOAT_EQ(loaded->oldIntensity, 0.6f);
    EXPECT_FLOAT_EQ(loaded->FlameTint.a, 0.3f);
    if constexpr (std::is_same_v<TypeParam, LanternItem>) {
        EXPECT_FLOAT_EQ(loaded->reduceIntensity, 0.6f);
        // The next step is set 5 % below the loaded oil: 42 - 5 = 37.
        EXPECT_FLOAT_EQ(loaded->reductionFactor, 37);
    }
    ASSERT_TRUE(this->Draw(*loaded));
    EXPECT_FLOAT_EQ(this->light->intensity, 0.6f);
    EXPECT_TRUE(this->logs.Errors().empty()) << this->logs.Dump();
}

TYPED_TEST(LanternTest, BadSaveBlockIsLoggedAndKeepsTheState) {
    // In turn: not an object, a missing key, text in place of a number, and null. The second holds
    // a valid percentage of 42, yet the oil must stay at 100, so a block is applied as a whole or
    // not at all.
    const char* blocks[] = {
        R"([1, 2, 3])",
        R"({"lightPercentage": 42, "lightIntensity": 0.6})",
        R"({"lightPercentage": "42", "lightIntensity": 0.6, "flameAlpha": 0.3})",
        R"({"lightPercentage": null, "lightIntensity": 0.6, "flameAlpha": 0.3})",
    };
    // One lantern takes all the blocks, so a value that slipped in from one would also fail the
    // passes after it.
    TypeParam* lantern = this->Make();
    for (const char* text : blocks) {
        SCOPED_TRACE(text);
        this->logs.Clear();
        lantern->OnLoad(nlohmann::ordered_json::parse(text));
        EXPECT_EQ(this->logs.Errors().size(), 1u) << this->logs.Dump();
        EXPECT_FLOAT_EQ(lantern->oilPercentage, 100);
        EXPECT_FLOAT_EQ(lantern->oldIntensity, 1);
        EXPECT_FLOAT_EQ(lantern->FlameTint.a, 0);
    }
}

// ---- The stepped lantern

class SteppedLanternTest : public LanternTest<LanternItem> {};

TEST_F(SteppedLanternTest, FirstDimmingStepComesAt95PercentAfter15SecondsDrawn) {
    LanternItem* lantern = Make();
    ASSERT_TRUE(Draw(*lantern));
    // Oil for 300 s loses 5 % in 15 s. At 14.9 s about 95.03 % is left, and 0.2 s later the level
    // has passed 95.
    StepSeconds(14.9);
    EXPECT_FLOAT_EQ(lantern->reduceIntensity, 1);
    EXPECT_FLOAT_EQ(light->intensity, 1);
    EXPECT_GT(lantern->oilPercentage, 95);
    StepSeconds(0.2);
    // reduceIntensity is the target and drops at once, while the light follows slowly. The step of
    // 0.05 takes a third of a second at 0.15 a second, so it is complete after the further 0.5 s.
    EXPECT_FLOAT_EQ(lantern->reduceIntensity, 0.95f);
    EXPECT_FLOAT_EQ(lantern->reductionFactor, 90);
    EXPECT_LT(light->intensity, 1);
    EXPECT_GT(light->intensity, 0.95f);  // eased in at 0.15 a second
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(light->intensity, 0.95f);
}

// A step takes 0.05 off the brightness, so 19 steps leave 0.05 and 20 leave nothing.
struct StepsCase {
    const char* name;
    float oilLifeInSec;
    int steps;
};

class LanternStepsTest : public LanternTest<LanternItem>, public ::testing::WithParamInterface<StepsCase> {};

// Every 5 % of oil down to 5 %; a step at 0 % only when one frame takes the oil from above 0.1 % to
// nothing.
TEST_P(LanternStepsTest, DimsInStepsUntilTheOilIsGone) {
    const StepsCase& c = GetParam();
    LanternItem* lantern = Make([&](LanternItem& l) { l.oilLifeInSec = c.oilLifeInSec; });
    ASSERT_TRUE(Draw(*lantern));
    // The extra 10 s let the light catch up. When the oil is gone in about half a second, the
    // light still needs 1 / 0.15, about 6.7 s, to reach 0.
    StepSeconds(c.oilLifeInSec + 10);
    EXPECT_FLOAT_EQ(lantern->oilPercentage, 0);
    EXPECT_NEAR(lantern->reduceIntensity, 1 - 0.05f * static_cast<float>(c.steps), 1e-4);
    EXPECT_NEAR(light->intensity, 1 - 0.05f * static_cast<float>(c.steps), 1e-6);
    EXPECT_FLOAT_EQ(lantern->reductionFactor, 0);
}

INSTANTIATE_TEST_SUITE_P(Oil, LanternStepsTest,
                         ::testing::Values(StepsCase{"SlowBurn", 30, 19},
                                           // 3 % a frame: the last frame goes from 1 % to -2 %
                                           StepsCase{"FrameJumpsPastEmpty", 100.0f / 180.0f, 20}),
                         [](const ::testing::TestParamInfo<StepsCase>& info) {
                             return testhost::CaseName(info.index, info.param.name);
                         });

TEST_F(SteppedLanternTest, PutAwayDuringADimmingStepFadesOutWhileTheStepGoesOn) {
    LanternItem* lantern = Make();
    ASSERT_TRUE(Draw(*lantern));
    StepSeconds(ClipsDone);
    // One frame burns about 0.0056 %, so the level passes 95 on the next burning frame and the
    // step begins at a known moment.
    lantern->oilPercentage = 95.001f;
    ASSERT_TRUE(RunUntil([&] { return lantern->reduceIntensity < 1; }, 10, "dimming step"));
    const float before = light->intensity;
    lantern->OnSwitcherDeselect();
    // Here the put-away stores the brightness of that moment, part of the way through the step,
    // and not the step's target.
    EXPECT_FLOAT_EQ(lantern->oldIntensity, before);
    // Read again after the call, so the next check covers exactly one frame even if the call
    // itself lowered the light.
    const float putAway = light->intensity;
    Step();
    // Both fades lower it: the put-away's 2 and the step's 0.15 a second.
    EXPECT_NEAR(light->intensity, putAway - (2 + 0.15f) * frameDelta, 1e-4);
    ASSERT_TRUE(RunUntil([&] { return !model->activeSelf(); }, 120, "put away"));
    EXPECT_FLOAT_EQ(light->intensity, 0);
    EXPECT_FLOAT_EQ(lantern->reduceIntensity, 0.95f);
    EXPECT_FALSE(lantern->isSelected);
}

TEST_F(SteppedLanternTest, SaveWhileDrawnStoresTheBrightnessOfTheLastPutAway) {
    LanternItem* lantern = Make([](LanternItem& l) { l.oilLifeInSec = 30; });  // a step every 1.5 s
    ASSERT_TRUE(Draw(*lantern));
    // std::get throws if the value is held as another type, so this also pins the block's numbers
    // to double.
    EXPECT_FLOAT_EQ(static_cast<float>(std::get<double>(lantern->OnSave().at("lightIntensity"))), 1);

    // The first step comes at 1.5 s and is eased in by about 1.83 s; the second is not due until 3
    // s. At 2.5 s the light therefore rests at 0.95.
    StepSeconds(2.5);  // first step eased in
    ASSERT_FLOAT_EQ(light->intensity, 0.95f);
    ASSERT_TRUE(PutAway(*lantern));
    ASSERT_TRUE(Draw(*lantern));
    // The light is now on its way from 0.95 to 0.90. The saved brightness must still be the one
    // stored by the put-away, while the saved oil is the current level.
    ASSERT_TRUE(RunUntil([&] { return light->intensity < 0.94f; }, 300, "second step"));
    const auto block = lantern->OnSave();
    EXPECT_FLOAT_EQ(static_cast<float>(std::get<double>(block.at("lightIntensity"))), 0.95f);
    EXPECT_FLOAT_EQ(static_cast<float>(std::get<double>(block.at("lightPercentage"))), lantern->oilPercentage);
}

// ---- The lantern that dims near empty

class LateDimLanternTest : public LanternTest<LanternItemNew> {};

TEST_F(LateDimLanternTest, FullIntensityTwoDropsToOneAtTenPercentThenFallsLinearly) {
    LanternItemNew* lantern = Make([&](LanternItemNew& l) {
        // Set before activation, so the lantern takes 2 as its full intensity.
        light->intensity = 2;
        l.oilLifeInSec = 30;
    });
    ASSERT_TRUE(Draw(*lantern));
    EXPECT_FLOAT_EQ(light->intensity, 2);
    // A frame burns about 0.056 % here, so the first level at or below 10.06 is still above 10,
    // and the light has to be at full intensity on it.
    ASSERT_TRUE(RunUntil([&] { return lantern->oilPercentage <= 10.06f; }, 2000, "near ten percent"));
    EXPECT_FLOAT_EQ(light->intensity, 2);
    ASSERT_TRUE(RunUntil([&] { return lantern->oilPercentage <= 10; }, 5, "ten percent"));
    // From ten percent down, the light is the oil divided by 10, whatever the full intensity. The
    // crossing frame can overshoot by 0.056 %, which is 0.0056 of intensity and explains the
    // tolerance.
    EXPECT_NEAR(light->intensity, 1, 0.006);
    EXPECT_FLOAT_EQ(light->intensity, lantern->oilPercentage / 10);
    EXPECT_FLOAT_EQ(lantern->FlameTint.a, lantern->oilPercentage / 10);
    StepSeconds(1.5);  // 5 % of oil later
    EXPECT_NEAR(light->intensity, 0.5f, 0.006);
    EXPECT_FLOAT_EQ(light->intensity, lantern->oilPercentage / 10);
}

TEST_F(LateDimLanternTest, OilKeepsDuringARefill) {
    LanternItemNew* lantern = Make([](LanternItemNew& l) { l.timeWaitToReload = 0.5f; });
    ASSERT_TRUE(Draw(*lantern));
    lantern->oilPercentage = 50;
    item->SendMessage("Reload");
    // Still inside the wait of 0.5 s, before the refill adds oil. Burning on would have taken 0.1
    // % by now, enough to fail the exact comparison.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(lantern->oilPercentage, 50);
}

}  // namespace
