#pragma once

#include "Core/Interfaces/IDragRigidbody.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>

namespace engine {
class AudioClip;
}

namespace Vorlun::Systems {

// The sound a prop makes when it is grabbed, without the rest of DraggableObject.
class DragSound : public engine::Component, public IDragRigidbody {
public:
    // Stored as an int in scene data: only append.
    enum class DragSoundType { Default = 0, Once = 1 };

    DragSoundType soundType = DragSoundType::Default;
    std::shared_ptr<engine::AudioClip> dragSound;
    float dragVolume = 1;
    bool isPlayed = false;      // a Once sound has played; kept by the save game
    bool isPlayedOnce = false;  // played during the current grab

    // A grab reaches the first implementer twice (call and message); the mark keeps it to one sound.
    void OnRigidbodyDrag() override;
    void OnRigidbodyRelease() override;

    static void Reflect(engine::TypeBuilder<DragSound>& type);
};

}  // namespace Vorlun::Systems
