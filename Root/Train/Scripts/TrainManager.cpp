#include "Root/Train/Scripts/TrainManager.h"

#include "Engine/Core/ResetHooks.h"

// Placeholder until the tutorial lands: in memory only, no tasks.
namespace Root::Train::Scripts {

namespace {

struct State {
    int step = 0;
    bool ended = false;
};

State& S() { return engine::ResettableState<State>(); }

}  // namespace

int TrainManager::CurrentStep() { return S().step; }
void TrainManager::SetCurrentStep(int step) { S().step = step; }
bool TrainManager::IsTrainEnded() { return S().ended; }
void TrainManager::SetIsTrainEnded(bool ended) { S().ended = ended; }

bool TrainManager::OnShipLaunch() {
    if (S().ended) return false;
    if (S().step == 0) ChangeCurrentStep(1);
    return true;
}

void TrainManager::OnRecyclerOpen() {
    if (S().step == 3) ChangeCurrentStep(4);
}

void TrainManager::OnStoreOpen() {
    if (S().step == 5) ChangeCurrentStep(6);
}

void TrainManager::ChangeCurrentStep(int step) { S().step = step; }
void TrainManager::CompleteTrain() { S().ended = true; }
std::vector<Hints::Scripts::Models::TaskDetails> TrainManager::GetCurrentTasks() { return {}; }

}  // namespace Root::Train::Scripts
