#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/ITriggerListener.h"

#include <cstdint>

namespace Vorlun::Systems {

class SaveGameHandler;

// A trigger volume that makes a full save the first time the player walks in. Its flag is saved,
// so restoring that save keeps it from firing again.
class Autosave : public engine::Component, public engine::ITriggerListener {
public:
    bool isSaved = false;
    engine::Ref<SaveGameHandler> saveGame;

    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<Autosave>& type);

private:
    engine::Routine SaveRoutine();
    void OnSaveFinished(std::uint64_t request, bool written);

    bool awaiting_ = false;
    std::uint64_t request_ = 0;
    int finishedToken_ = 0;
};

}  // namespace Vorlun::Systems
