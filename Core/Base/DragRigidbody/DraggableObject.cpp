/*
 * Gives a physics prop its grab and release reactions, its floating in water and its saved state.
 * Creation caches the collider and body and notes the dry drag values. Entering a water volume
 * stores that volume and cuts the collider into sample points; each fixed step then pushes the
 * body up at those points and blends its drag by how deep they lie. One validity flag, set at
 * creation, gates both the cutting and the forces.
 */
#include "Core/Base/DragRigidbody/DraggableObject.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/MeshVolume.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/WaterVolume.h"

#include <algorithm>
#include <cmath>

namespace Vorlun::Systems {

namespace {

constexpr const char* Tag = "DraggableObject";

nlohmann::ordered_json ToJson(engine::Vector3 v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

bool IsVector(const nlohmann::ordered_json& block, const char* key) {
    // The key must be known to exist before the subscript: on a const json object, operator[] with
    // a missing key is undefined behaviour.
    if (!block.contains(key)) return false;
    const auto& v = block[key];
    return v.is_object() && v.contains("x") && v["x"].is_number() && v.contains("y") && v["y"].is_number() &&
           v.contains("z") && v["z"].is_number();
}

bool IsBool(const nlohmann::ordered_json& block, const char* key) {
    return block.contains(key) && block[key].is_boolean();
}

engine::Vector3 VectorOf(const nlohmann::ordered_json& v) {
    return {v["x"].get<float>(), v["y"].get<float>(), v["z"].get<float>()};
}

}  // namespace

void DraggableObject::OnCreate() {
    m_collider = gameObject().GetComponent<engine::Collider>();
    m_rigidbody = gameObject().GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* body = m_rigidbody.Get()) {
        // These dry values are the base OnFixedStep blends from, so they have to be read before
        // water changes the body.
        initialDrag = body->drag;
        initialAngularDrag = body->angularDrag;
    }
    if (calculateDensity) {
        engine::Collider* collider = m_collider.Get();
        engine::Rigidbody* body = m_rigidbody.Get();
        // Mass over volume: 10 kg in 0.02 cubic metres gives a density of 500. A missing collider
        // counts as volume 0.
        const float volume = collider ? engine::MeshVolume::Of(*collider) : 0.0f;
        // A shape without volume leaves density at 0, which the check below reports.
        density = (body && volume > 0) ? body->mass / volume : 0.0f;
    }
    // Both values divide: a bad one would make the prop fly off or sink through NaN forces.
    if (!(normalizedVoxelSize > 0 && normalizedVoxelSize <= 1) || !(density > 0)) {
        engine::LogError(Tag, gameObject().Path() + ": buoyancy needs normalizedVoxelSize in (0, 1] and density above 0 (got " +
                                  std::to_string(normalizedVoxelSize) + " and " + std::to_string(density) +
                                  "); the prop does not float.");
        // The negated comparisons above also catch NaN, which fails every ordered test. With the
        // flag off, neither division by these values is reached.
        buoyancyValid_ = false;
    }
}

void DraggableObject::OnRigidbodyDrag() {
    dragEvent.Invoke();
    // Only the sound is limited to one per grab; the event above has already fired by now.
    if (isPlayedOnce || !dragSound) return;
    switch (soundType) {
        case DragSoundType::None:
            return;
        case DragSoundType::MoreTimes:
            engine::AudioSource::PlayClipAtPoint(dragSound, transform().position(), dragVolume);
            break;
        case DragSoundType::Once:
            if (!isPlayed) {
                engine::AudioSource::PlayClipAtPoint(dragSound, transform().position(), dragVolume);
                isPlayed = true;
            }
            // A spent Once sound still falls through to the mark below, while None returns without
            // setting it.
            break;
    }
    isPlayedOnce = true;
}

void DraggableObject::OnRigidbodyRelease() {
    releaseEvent.Invoke();
    isPlayedOnce = false;
}

void DraggableObject::OnTriggerEnter(engine::Collider& other) {
    if (!enableBuoyancy) return;
    auto* volume = other.gameObject().GetComponent<engine::WaterVolume>();
    if (!volume) return;
    water = volume;
    // The points are local to the prop, so one cut serves later dips and other volumes. An empty
    // result is tried again at the next entry.
    if (voxels.empty()) CutIntoVoxels();
}

void DraggableObject::OnTriggerExit(engine::Collider& other) {
    // Only leaving the stored volume clears it. If the prop enters B before it leaves A, B has
    // replaced A, and A's exit changes nothing.
    if (other.gameObject().GetComponent<engine::WaterVolume>() == water.Get()) water.Reset();
}

void DraggableObject::CutIntoVoxels() {
    engine::Collider* collider = m_collider.Get();
    if (!collider || !buoyancyValid_) return;
    engine::Transform& t = transform();
    const engine::Quaternion rotation = t.rotation();
    // The bounds are aligned to the world axes, so a turned prop would get a box larger than
    // itself. The rotation is set to identity for the cut and put back at the end.
    t.SetRotation(engine::Quaternion::Identity());

    const engine::Bounds bounds = collider->bounds();
    // The count rounds halves to even (2 for 0.5). The edge divides the bounds by that count
    // rather than scaling them, so a fraction that is no whole divisor still covers them all.
    const int count = std::max(1, static_cast<int>(std::nearbyint(1.0f / normalizedVoxelSize)));
    // With 0.3 the count is 3, so a 1.2 m edge gives cells of 0.4 m with centres at 0.2, 0.6 and
    // 1.0 m, and up to 27 points in all.
    voxelSize = bounds.Size() / static_cast<float>(count);
    voxels.clear();
    const engine::Vector3 min = bounds.Min();
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
            for (int k = 0; k < count; ++k) {
                const engine::Vector3 centre =
                    min + engine::Vector3(voxelSize.x * (i + 0.5f), voxelSize.y * (j + 0.5f), voxelSize.z * (k + 0.5f));
                // Cells whose centre lies outside the shape are dropped, so they take no share of
                // the lift.
                if (collider->ContainsPoint(centre)) voxels.push_back(t.InverseTransformPoint(centre));
            }
    t.SetRotation(rotation);
}

void DraggableObject::OnFixedStep() {
    engine::WaterVolume* volume = water.Get();
    engine::Rigidbody* body = m_rigidbody.Get();
    engine::Collider* collider = m_collider.Get();
    if (!volume || !body || !collider || voxels.empty() || !buoyancyValid_) return;

    // Archimedes: mass over density is the prop's volume, and times the water's density it is the
    // displaced mass. For 10 kg at 500 in water of 1000 that is 20 kg, twice the weight, so the
    // prop floats half under. The minus turns gravity upward.
    const engine::Vector3 maxBuoyancy = engine::Physics::gravity() * -(body->mass / density * volume->density);
    const engine::Vector3 perVoxel = maxBuoyancy / static_cast<float>(voxels.size());
    // Taken from the current bounds, so the cell height follows the prop as it turns.
    const float voxelHeight = collider->bounds().Size().y / std::max(1.0f, std::nearbyint(1.0f / normalizedVoxelSize));
    const engine::Vector3 waterUp = volume->transform().up();
    const engine::Transform& t = transform();

    float submergedSum = 0;
    for (const engine::Vector3& voxel : voxels) {
        const engine::Vector3 point = t.TransformPoint(voxel);
        const float level = volume->GetWaterLevel(point);
        // Share of the cell below the surface, measured from its centre: a 0.4 m cell with the
        // level 0.1 m above the centre gives (0.1 + 0.2) / 0.4 = 0.75. A flat shape has no height
        // to divide by and counts as fully in or out.
        const float submerged = voxelHeight > 0 ? std::clamp((level - point.y + voxelHeight / 2) / voxelHeight, 0.0f, 1.0f)
                                                : (point.y <= level ? 1.0f : 0.0f);
        const engine::Vector3 normal = volume->GetSurfaceNormal(point);
        // A cell barely in the water is pushed along the tilt of the surface, a fully submerged
        // one straight against gravity.
        const engine::Quaternion surface = engine::Quaternion::Slerp(engine::Quaternion::FromToRotation(waterUp, normal),
                                                                     engine::Quaternion::Identity(), submerged);
        // Applied at the cell's own point, so uneven immersion also turns the body.
        body->AddForceAtPosition(surface * (perVoxel * submerged), point);
        submergedSum += submerged;
    }
    // The mean immersion drives the drag. It is computed from the dry values each step rather than
    // added to the current ones, so it can't build up: dry 1, wet 3 and half under gives 2.
    const float f = std::clamp(submergedSum / static_cast<float>(voxels.size()), 0.0f, 1.0f);
    body->drag = initialDrag + f * (dragInWater - initialDrag);
    body->angularDrag = initialAngularDrag + f * (angularDragInWater - initialAngularDrag);
}

std::optional<nlohmann::ordered_json> DraggableObject::OnSave() {
    const engine::Rigidbody* body = m_rigidbody.Get();
    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    block["position"] = ToJson(transform().position());
    block["rotation"] = ToJson(transform().eulerAngles());
    block["isPlayed"] = isPlayed;
    // A held prop is saved as a free body that falls.
    block["rigidbody_kinematic"] = body && body->isKinematic && !isGrabbed;
    block["rigidbody_gravity"] = (body && body->useGravity) || isGrabbed;
    block["rigidbody_freeze"] = body && body->freezeRotation() && !isGrabbed;
    return block;
}

void DraggableObject::OnLoad(const nlohmann::ordered_json& token) {
    // All or nothing: a damaged block keeps the prop as the scene made it.
    if (!token.is_object() || !IsVector(token, "position") || !IsVector(token, "rotation") || !IsBool(token, "isPlayed") ||
        !IsBool(token, "rigidbody_kinematic") || !IsBool(token, "rigidbody_gravity") || !IsBool(token, "rigidbody_freeze")) {
        engine::LogError(Tag, "The saved block of " + gameObject().Path() + " is not readable; it was skipped.");
        return;
    }
    transform().SetPosition(VectorOf(token["position"]));
    transform().SetEulerAngles(VectorOf(token["rotation"]));
    isPlayed = token["isPlayed"].get<bool>();
    // The pose and sound mark are restored even without a body; these three switches need one.
    if (engine::Rigidbody* body = m_rigidbody.Get()) {
        body->isKinematic = token["rigidbody_kinematic"].get<bool>();
        body->useGravity = token["rigidbody_gravity"].get<bool>();
        body->SetFreezeRotation(token["rigidbody_freeze"].get<bool>());
    }
}

void DraggableObject::Reflect(engine::TypeBuilder<DraggableObject>& type) {
    type.Field("dragEvent", &DraggableObject::dragEvent);
    type.Field("releaseEvent", &DraggableObject::releaseEvent);
    type.Field("dragDistance", &DraggableObject::dragDistance);
    type.Field("dragAndUse", &DraggableObject::dragAndUse);
    type.Field("automaticDistance", &DraggableObject::automaticDistance);
    type.Field("soundType", &DraggableObject::soundType);
    type.Field("dragSound", &DraggableObject::dragSound);
    type.Field("dragVolume", &DraggableObject::dragVolume);
    type.Field("enableBuoyancy", &DraggableObject::enableBuoyancy);
    type.Field("enableWaterFoam", &DraggableObject::enableWaterFoam);
    type.Field("calculateDensity", &DraggableObject::calculateDensity);
    // Overwritten in OnCreate when calculateDensity is on.
    type.Field("density", &DraggableObject::density);
    type.Field("normalizedVoxelSize", &DraggableObject::normalizedVoxelSize);
    type.Field("dragInWater", &DraggableObject::dragInWater);
    type.Field("angularDragInWater", &DraggableObject::angularDragInWater);
    type.Method("OnRigidbodyDrag", &DraggableObject::OnRigidbodyDrag);
    type.Method("OnRigidbodyRelease", &DraggableObject::OnRigidbodyRelease);
}

}  // namespace Vorlun::Systems
