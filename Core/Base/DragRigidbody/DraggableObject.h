#pragma once

#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Vector.h"
#include "Engine/Physics/ITriggerListener.h"
#include "Engine/UI/UIEvent.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class Collider;
class Rigidbody;
class WaterVolume;
}  // namespace engine

namespace Vorlun::Systems {

// A prop the player can grab, carry and throw; it floats in water by voxel buoyancy. It hears the
// grab and the release only through the messages, never as the drag interface.
class DraggableObject : public engine::Component, public engine::ITriggerListener, public ISaveable {
public:
    // Stored as an int in scene data: only append.
    enum class DragSoundType { None = 0, MoreTimes = 1, Once = 2 };

    engine::UIEvent<> dragEvent;
    engine::UIEvent<> releaseEvent;

    engine::Ref<engine::WaterVolume> water;  // the water the prop is in, or none
    engine::Ref<engine::Collider> m_collider;
    engine::Ref<engine::Rigidbody> m_rigidbody;

    float dragDistance = 2;  // metres, the hold distance without automaticDistance
    // The prop can also be used while it is grabbable.
    bool dragAndUse = false;
    bool automaticDistance = true;

    DragSoundType soundType = DragSoundType::None;
    std::shared_ptr<engine::AudioClip> dragSound;
    float dragVolume = 1;

    // Buoyancy
    bool enableBuoyancy = true;
    bool enableWaterFoam = true;  // read by the water volume
    bool calculateDensity = false;
    float density = 0.75f;
    float normalizedVoxelSize = 0.5f;  // a voxel's edge as a fraction of the bounds, in (0, 1]
    float dragInWater = 1;
    float angularDragInWater = 1;

    // State
    float initialDrag = 0;
    float initialAngularDrag = 0;
    engine::Vector3 voxelSize;
    std::vector<engine::Vector3> voxels;  // centres in local space; cut on first contact with water
    bool isPlayedOnce = false;
    bool isPlayed = false;
    bool isGrabbed = false;

    void OnRigidbodyDrag();
    void OnRigidbodyRelease();

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void OnCreate() override;
    void OnFixedStep() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Cuts the prop into voxels (done by the first contact with water).
    void CutIntoVoxels();
    // Whether the buoyancy settings are usable; false after the one configuration error.
    bool BuoyancyConfigured() const { return buoyancyValid_; }

    static void Reflect(engine::TypeBuilder<DraggableObject>& type);

private:
    bool buoyancyValid_ = true;
};

}  // namespace Vorlun::Systems
