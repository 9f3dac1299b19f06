/*
 * Holds the tutorial's position in one State that is read from the progress store on first use and
 * written back by both setters. Steps move in two ways: OnShipLaunch, OnRecyclerOpen and
 * OnStoreOpen react to something the player does, while GetCurrentTasks checks the inventory and
 * the active scene when somebody asks for the task. Both ways go through ChangeCurrentStep, which
 * adds the metrics event and the rating request. Asking for tasks can therefore write progress and
 * even finish the tutorial.
 */
#include "Root/Train/Scripts/TrainManager.h"

#include "Root/Ads/AutoAdsManager.h"
#include "Root/Scrap/Scripts/InventoryManager.h"
#include "Sdk/Metrics/MetricsManager.h"
#include "Sdk/Progress/ProgressManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/ResetHooks.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"

#include <string>

namespace Root::Train::Scripts {

namespace {

using Hints::Scripts::Models::HintTarget;
using Hints::Scripts::Models::TaskDetails;

constexpr const char* Tag = "TrainManager";
// Store keys of saved progress. With a changed string an existing player's value would no longer
// be found, and the tutorial would read as step 0 and not ended.
constexpr const char* StepKey = "x_train_current_step";
constexpr const char* EndKey = "x_train_end";
constexpr const char* PassKeyPrefix = "x_pass_train_";
// The bounds must match the cases in GetCurrentTasks: a new step beyond LastStep would be clamped
// back on the next load.
constexpr int FirstStep = 0;
constexpr int LastStep = 6;

struct State {
    bool loaded = false;
    int step = 0;
    bool ended = false;
};

// The store is read once per State; after that the memory copy answers, so a value written under
// these keys elsewhere goes unnoticed until the State is reset.
State& S() {
    State& s = engine::ResettableState<State>();
    if (s.loaded) return s;
    s.loaded = true;
    const int stored = Brisel::Sdk::ProgressManager::GetInt(StepKey, FirstStep);
    s.step = stored;
    // A stored value no build writes (an edited or damaged store) would leave the player with no
    // task for good; the nearest step keeps the tutorial going.
    if (stored < FirstStep || stored > LastStep) {
        // A stored 9 becomes 6 and a stored -2 becomes 0. The correction stays in memory; the
        // store keeps the old number until SetCurrentStep runs.
        s.step = stored < FirstStep ? FirstStep : LastStep;
        engine::LogError(Tag, "the stored step " + std::to_string(stored) + " is outside " +
                                  std::to_string(FirstStep) + "-" + std::to_string(LastStep) + "; read as " +
                                  std::to_string(s.step) + ".");
    }
    s.ended = Brisel::Sdk::ProgressManager::GetInt(EndKey, 0) == 1;
    return s;
}

TaskDetails Task(const char* description, const char* id, const char* text, const char* scene) {
    return TaskDetails{description, HintTarget{text, id, scene}};
}

std::string ActiveSceneName() {
    const engine::Scene* scene = engine::Runtime::Get().activeScene();
    return scene ? scene->name() : std::string();
}

}  // namespace

int TrainManager::CurrentStep() { return S().step; }

// Sets and stores the step without a range check, event or rating request; ChangeCurrentStep is
// the route that adds the last two.
void TrainManager::SetCurrentStep(int step) {
    S().step = step;
    Brisel::Sdk::ProgressManager::SetInt(StepKey, step);
}

bool TrainManager::IsTrainEnded() { return S().ended; }

void TrainManager::SetIsTrainEnded(bool ended) {
    S().ended = ended;
    Brisel::Sdk::ProgressManager::SetInt(EndKey, ended ? 1 : 0);
}

bool TrainManager::OnShipLaunch() {
    if (S().ended) {
        engine::LogError(Tag, "Train ended but OnShipLaunched invoked");
        return false;
    }
    // A launch at a later step changes nothing but still answers true, so the caller's sequence
    // plays on.
    if (S().step == 0) ChangeCurrentStep(1);
    return true;
}

void TrainManager::OnRecyclerOpen() {
    // An opening at another step is ignored and not remembered.
    if (S().step == 3) ChangeCurrentStep(4);
}

void TrainManager::OnStoreOpen() {
    if (S().step == 5) ChangeCurrentStep(6);
}

void TrainManager::ChangeCurrentStep(int step) {
    // The pass key only keeps a step's event from going out twice (a replayed or restored step).
    const std::string passKey = PassKeyPrefix + std::to_string(step);
    if (Brisel::Sdk::ProgressManager::GetInt(passKey, 0) == 0) {
        Brisel::Sdk::ProgressManager::SetInt(passKey, 1);
        Brisel::Sdk::MetricsManager::AddEvent("PassTrainStep", std::to_string(step));
    }
    SetCurrentStep(step);
    // This request sits outside the pass-key check, so it is made on each change to step 5, even
    // when the event was already sent.
    if (S().step == 5) Ads::AutoAdsManager::ShowRateUs();
}

void TrainManager::CompleteTrain() {
    // The step itself stays at 6; the ended flag is what makes GetCurrentTasks return early from
    // then on, so completion does not repeat there.
    SetIsTrainEnded(true);
    Brisel::Sdk::MetricsManager::AddEvent("PassTrain");
    Ads::AutoAdsManager::ShowRateUs();
}

std::vector<TaskDetails> TrainManager::GetCurrentTasks() {
    using Scrap::Scripts::InventoryManager;
    if (S().ended) return {};
    // Steps the player has already done fall through to the next one in the same call.
    for (;;) {
        // Each pass either returns or raises the step, so the loop ends. At step 1 with both
        // scraps already taken, one call moves through 2 to 3 and returns the recycler task.
        switch (S().step) {
        case 0:
            return {Task("Launch ship", "launch-ship", "Launch ship", "ShipStartScene")};
        case 1:
            if (!InventoryManager::IsScrapTaken("train-1"))
                return {Task("Take scrap on the street", "train-1", "Take scrap", "StreetScene")};
            ChangeCurrentStep(2);
            continue;
        case 2:
            if (!InventoryManager::IsScrapTaken("train-2"))
                return {Task("Take second scrap on the street", "train-2", "Take scrap", "StreetScene")};
            ChangeCurrentStep(3);
            continue;
        case 3:
            return {Task("Move scrap to recycler", "recycler", "Recycler", "StreetScene")};
        case 4:
            if (!InventoryManager::HasEngine("train"))
                return {Task("Take engine on the street", "train-engine", "Take engine", "StreetScene")};
            ChangeCurrentStep(5);
            continue;
        case 5:
            return {Task("Open the upgrade store", "computer", "Computer", "StreetScene")};
        case 6:
            // Arrival is noticed when tasks are requested while the office is the active scene.
            // Without an active scene the name is empty and the task stays.
            if (ActiveSceneName() == "OfficeScene") {
                CompleteTrain();
                return {};
            }
            return {Task("Go to the abandoned base", "main-entrance", "Main Entrance", "StreetScene")};
        // Loaded values are clamped, so this is reached through a setter given a step outside 0-6.
        default:
            return {};
        }
    }
}

}  // namespace Root::Train::Scripts
