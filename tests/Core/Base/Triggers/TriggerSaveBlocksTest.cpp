/*
 * Checks how trigger and interaction components save and restore their state. Cases() supplies one
 * BlockCase for each component type, and two parameterized tests run over them: one carries a
 * played state through OnSave, JSON text and OnLoad into a fresh component, the other feeds
 * unreadable blocks and expects the authored state to survive with one error. State is compared as
 * text from the case's state function, so the tests need no knowledge of the component's type. A
 * separate fixture looks up once-flags in the type registry and checks their save marking.
 */
#include "Core/Base/DynamicObjects/BreakableObject.h"
#include "Core/Base/Interact/Misc/Events/InteractWithItem.h"
#include "Core/Base/Triggers/Audio/AmbienceZone.h"
#include "Core/Base/Triggers/Events/TriggerEvent.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Runtime.h"
#include "tests/Core/Base/Triggers/TriggerFixture.h"
#include "tests/Host/CaseName.h"

#include <functional>
#include <vector>

namespace {

using json = nlohmann::ordered_json;
using namespace Vorlun::Systems;

// One component with an own save block: how to add it as authored, put it in a played state, and
// read back its state as text.
struct BlockCase {
    const char* name;
    // Called several times in a test on different objects, so it must set all authored values
    // itself and keep nothing between calls.
    std::function<engine::Component*(engine::GameObject&)> add;
    std::function<void(engine::Component&)> play;
    std::function<std::string(engine::Component&)> state;
    json savedPlayed;               // the block the played state writes
    std::vector<json> unreadable;  // blocks with a missing key or a wrong type
    std::string restored = {};     // the state a load gives, when it differs from the played one
};

std::string Flag(bool b) { return b ? "1" : "0"; }

// GoogleTest evaluates this table before a test's SetUp runs, so anything that looks up scene
// objects has to stay inside the lambdas.
std::vector<BlockCase> Cases() {
    return {
        {"TriggerEvent",
         [](engine::GameObject& o) -> engine::Component* {
             auto* t = o.AddComponent<TriggerEvent>();
             t->Mode = TriggerEvent::Modes::NTimes;
             // Two of the three allowed triggers are used by play, so the count is 2 while
             // isTriggered is still false, and the state reads "0 2".
             t->MaxTriggerCount = 3;
             return t;
         },
         [](engine::Component& c) {
             auto& t = static_cast<TriggerEvent&>(c);
             t.Trigger();
             t.Trigger();
         },
         [](engine::Component& c) {
             auto& t = static_cast<TriggerEvent&>(c);
             return Flag(t.isTriggered) + " " + std::to_string(t.triggerCount);
         },
         json{{"isTriggered", false}, {"triggerCount", 2}},
         {json{{"isTriggered", true}}, json{{"isTriggered", "yes"}, {"triggerCount", 1}},
          json{{"isTriggered", true}, {"triggerCount", -1}}, json{{"isTriggered", true}, {"triggerCount", 1.5}},
          json::array()}},
        {"BreakableObject",
         [](engine::GameObject& o) -> engine::Component* {
             auto* b = o.AddComponent<BreakableObject>();
             b->ObjectHealth = 30;
             return b;
         },
         [](engine::Component& c) {
             auto& b = static_cast<BreakableObject&>(c);
             // The fields are set directly instead of breaking the prop, so the played object
             // stays active and reads "0 1 1". Loading the same block also switches the object
             // off, hence the separate restored text "0 1 0".
             b.ObjectHealth = 0;
             b.isBroken = true;
         },
         [](engine::Component& c) {
             auto& b = static_cast<BreakableObject&>(c);
             return std::to_string(static_cast<int>(b.ObjectHealth)) + " " + Flag(b.isBroken) + " " +
                    Flag(b.gameObject().activeSelf());
         },
         json{{"breakable_health", 0.0}, {"is_broken", true}},
         {json{{"is_broken", true}}, json{{"breakable_health", "ten"}, {"is_broken", true}},
          json{{"breakable_health", 5}, {"is_broken", 1}}, json(nullptr)},
         "0 1 0"},  // a broken prop is switched off
        {"AmbienceZone",
         [](engine::GameObject& o) -> engine::Component* {
             auto* z = o.AddComponent<AmbienceZone>();
             z->Ambience = engine::AudioClip::Create("Hold", 10);
             z->TargetVolume = 0.6f;
             // Found by name when the case is added; the fixture's SetUp must have spawned the
             // Ambience object by then.
             z->AmbienceSource = engine::Runtime::Get().Find("Ambience")->GetComponent<engine::AudioSource>();
             return z;
         },
         [](engine::Component& c) { static_cast<AmbienceZone&>(c).triggerEnter = true; },
         [](engine::Component& c) {
             auto& z = static_cast<AmbienceZone&>(c);
             // The digits stand for triggerEnter, fadedOut and fadedIn in that order. Play sets
             // just the first, while a load sets all three, so the restored text is given
             // separately as "111".
             return Flag(z.triggerEnter) + Flag(z.fadedOut) + Flag(z.fadedIn);
         },
         json{{"ZoneTriggered", true}},
         {json::object(), json{{"ZoneTriggered", 1}}, json{{"Zone", true}}},
         "111"},  // a triggered zone comes back faded in
        {"InteractWithItem",
         [](engine::GameObject& o) -> engine::Component* {
             auto* i = o.AddComponent<InteractWithItem>();
             i->itemID = 2;
             return i;
         },
         [](engine::Component& c) { static_cast<InteractWithItem&>(c).isInteracted = true; },
         [](engine::Component& c) { return Flag(static_cast<InteractWithItem&>(c).isInteracted); },
         json{{"isInteracted", true}},
         {json{{"isInteracted", "true"}}, json{{"interacted", true}}, json("isInteracted")}},
    };
}

class TriggerSaveBlocks : public testtrig::TriggerTest, public ::testing::WithParamInterface<BlockCase> {
protected:
    void SetUp() override {
        TriggerTest::SetUp();
        auto* ambience = Spawn("Ambience");
        // Inactive until the clip is assigned, so the source has its clip when it is activated.
        ambience->SetActive(false);
        ambience->AddComponent<engine::AudioSource>()->clip = engine::AudioClip::Create("Street", 10);
        ambience->SetActive(true);
    }
    // A cross-cast from the engine base to the save interface. It gives null for a component
    // without ISaveable, so a case may add only components that implement it.
    ISaveable& Saveable(engine::Component& c) { return *dynamic_cast<ISaveable*>(&c); }
};

TEST_P(TriggerSaveBlocks, ThePlayedStateRoundTrips) {
    engine::Component* played = GetParam().add(*Spawn("Played"));
    Step();
    // The step before this lets the component start, so start-up code cannot overwrite the played
    // values.
    GetParam().play(*played);
    const std::optional<json> block = Saveable(*played).OnSave();
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(*block, GetParam().savedPlayed);

    engine::Component* restored = GetParam().add(*Spawn("Restored"));
    Step();
    // The block goes through text as it would in a save file, so the numbers arrive with the types
    // the parser picks. The count 2 is a signed integer in savedPlayed, for example, but is parsed
    // as an unsigned one, and OnLoad has to accept it.
    Saveable(*restored).OnLoad(json::parse(block->dump()));
    // An empty restored text means that loading must reproduce the played state exactly.
    const std::string expected = GetParam().restored.empty() ? GetParam().state(*played) : GetParam().restored;
    EXPECT_EQ(GetParam().state(*restored), expected);
    EXPECT_TRUE(logs.Errors().empty()) << logs.Dump();
}

// Several blocks hold one good value beside a bad one, such as isTriggered true with a count of -1
// or 1.5. The unchanged state shows that the good value is not applied on its own.
TEST_P(TriggerSaveBlocks, AnUnreadableBlockKeepsTheAuthoredStateWithOneError) {
    for (const json& bad : GetParam().unreadable) {
        SCOPED_TRACE(bad.dump());
        // A fresh component for each block keeps one load from influencing the next.
        engine::Component* component = GetParam().add(*Spawn("Authored"));
        Step();
        const std::string authored = GetParam().state(*component);
        // Cleared after the start-up step, so the count of one covers the load alone.
        logs.Clear();
        Saveable(*component).OnLoad(bad);
        EXPECT_EQ(GetParam().state(*component), authored);
        EXPECT_EQ(logs.Errors().size(), 1u) << logs.Dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, TriggerSaveBlocks, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return testhost::CaseName(info.index, info.param.name); });

// The once-flags the save game writes by itself are marked on their fields.
class TriggerMarkedFields : public testtrig::TriggerTest {};

TEST_F(TriggerMarkedFields, OnceFlagsAreSaveableFields) {
    const std::vector<std::pair<const char*, const char*>> marked = {{"AnimationPlayEvent", "isPlayed"},
                                                                      {"TriggerAnimation", "isPlayed"},
                                                                      {"JumpscareTrigger", "isPlayed"},
                                                                      {"ObjectSpawner", "isSpawned"}};
    for (const auto& [type, field] : marked) {
        SCOPED_TRACE(type);
        const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(type);
        // An assertion failure ends the whole test, not just this pass, because the lines after it
        // dereference the pointer.
        ASSERT_NE(info, nullptr);
        const engine::FieldInfo* found = info->FindField(field);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(found->saveable);
        // The save key must equal the field name, so changing one without the other fails here.
        EXPECT_EQ(found->saveKey, field);
    }
}

}  // namespace
