#pragma once

#include "Root/Hints/Scripts/Models/TaskDetails.h"

#include <vector>

namespace Root::Train::Scripts {

// The tutorial's step machine (steps 0-6, then ended): process-wide, kept in the progress store.
class TrainManager {
public:
    static int CurrentStep();
    static void SetCurrentStep(int step);
    static bool IsTrainEnded();
    static void SetIsTrainEnded(bool ended);

    // Step 0 becomes 1. After the end it logs the invalid-operation error, changes nothing and
    // answers false, so the launch sequence that called it ends there.
    static bool OnShipLaunch();
    static void OnRecyclerOpen();
    static void OnStoreOpen();
    static void ChangeCurrentStep(int step);
    static void CompleteTrain();
    // Zero or one task; moves the step on when the player already did what a step asks.
    static std::vector<Hints::Scripts::Models::TaskDetails> GetCurrentTasks();
};

}  // namespace Root::Train::Scripts
