/*
 * Takes damage until health runs out, then replaces the object with an instance of its broken
 * prefab. Break hides the object first, then optionally spawns one kept item, sets timers and
 * blast forces on the pieces, and plays the sound at the old position. The isBroken flag is shared
 * by the damage, save and restore paths, and once it is set further damage is ignored. A restore
 * writes health and flag directly, so it hides a broken object without running Break again.
 */
#include "Core/Base/DynamicObjects/BreakableObject.h"

#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/Misc/DestroyAfterCall.h"
#include "Core/Base/UI/FloatingIcon/FloatingIconManager.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Random.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"

#include <algorithm>

namespace Vorlun::Systems {

// Health never stays below zero: from 30, hits of 20 and 15 give 10, then -5, which is stored as
// 0. The flag is set before Break, so any later hit returns at the first line.
void BreakableObject::ApplyDamage(int damageAmount) {
    if (isBroken) return;
    ObjectHealth -= static_cast<float>(damageAmount);
    if (ObjectHealth > 0) return;
    ObjectHealth = 0;
    isBroken = true;
    Break();
}

void BreakableObject::Break() {
    engine::GameObject* prefab = BrokenPrefab.Get();
    if (!prefab) {
        engine::LogError("Breakable Object", "Broken Prefab is missing!");
        return;
    }
    // Read once up front, because the copy, the sound and, without a Center, the kept item are all
    // placed by it.
    const engine::Vector3 position = transform().position();
    gameObject().SetActive(false);
    engine::GameObject* broken = engine::Runtime::Get().Instantiate(
        *prefab, position, engine::Quaternion::Euler(transform().eulerAngles() + BrokenRotation));
    if (broken) broken->SetActive(true);

    engine::GameObject* center = Center.Get();
    if (SpawnObjectInside && !ObjectsInside.empty() && SaveGameHandler::HasReference()) {
        // The count is the exclusive upper bound, so three entries give an index from 0 to 2.
        // Without RandomObject the first entry is used.
        const int count = static_cast<int>(ObjectsInside.size());
        const int index = RandomObject ? engine::GlobalRandom().Range(0, count) : 0;
        const engine::Vector3 at = center ? center->transform().position() : position;
        engine::GameObject* inside = SaveGameHandler::Instance()->InstantiateSaveableReference(
            ObjectsInside[static_cast<size_t>(index)], at, SpawnedRotation, "");
        if (inside && AddFloatingIcon && FloatingIconManager::HasReference())
            FloatingIconManager::Instance()->FloatingIcons.emplace_back(inside);
    }

    // The parent of the pieces must outlast them all: keeps of 12, 17 and 10 seconds make it 17.
    int longest = 0;
    if (broken) {
        for (engine::Collider* piece : broken->GetComponentsInChildren<engine::Collider>(true)) {
            if (DestroyPieces) {
                // A range whose y is not above x has nothing to draw from, so x is used as it
                // stands.
                const int keep = PiecesKeepRange.y > PiecesKeepRange.x
                                     ? engine::GlobalRandom().Range(PiecesKeepRange.x, PiecesKeepRange.y)
                                     : PiecesKeepRange.x;
                // A piece with two colliders comes up twice; the second pass finds the timer added
                // by the first and does not add another.
                DestroyAfterCall* timer = piece->gameObject().GetComponent<DestroyAfterCall>();
                if (!timer) timer = piece->gameObject().AddComponent<DestroyAfterCall>();
                timer->DestroyObject(static_cast<float>(keep));
                longest = std::max(longest, keep);
            }
            // The blast has no fallback to the object's position: without a Center the pieces get
            // no force.
            if (ExplosionEffect && center) {
                if (engine::Rigidbody* body = piece->attachedRigidbody())
                    body->AddExplosionForce(ExplosionPower, center->transform().position(), ExplosionRadius,
                                            UpwardsModifer);
            }
        }
        if (DestroyPieces) engine::Destroy(broken, static_cast<float>(longest));
    }
    if (BreakSound) engine::AudioSource::PlayClipAtPoint(BreakSound, position, BreakVolume);
}

std::optional<nlohmann::ordered_json> BreakableObject::OnSave() {
    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    block["breakable_health"] = ObjectHealth;
    block["is_broken"] = isBroken;
    return block;
}

void BreakableObject::OnLoad(const nlohmann::ordered_json& token) {
    // Both keys are checked before either is written, so an unreadable block leaves health and
    // flag as they were.
    if (!token.is_object() || !token.contains("breakable_health") || !token["breakable_health"].is_number() ||
        !token.contains("is_broken") || !token["is_broken"].is_boolean()) {
        engine::LogError("Breakable Object", "The saved block of " + gameObject().Path() + " is not readable; it was skipped.");
        return;
    }
    ObjectHealth = token["breakable_health"].get<float>();
    isBroken = token["is_broken"].get<bool>();
    // The pieces are not re-created; an object spawned inside comes back through the save game.
    if (isBroken) gameObject().SetActive(false);
}

void BreakableObject::Reflect(engine::TypeBuilder<BreakableObject>& type) {
    type.Base<DamageBehaviour>();
    type.Field("ObjectsInside", &BreakableObject::ObjectsInside);
    type.Field("Center", &BreakableObject::Center);
    type.Field("SpawnObjectInside", &BreakableObject::SpawnObjectInside);
    type.Field("RandomObject", &BreakableObject::RandomObject);
    type.Field("AddFloatingIcon", &BreakableObject::AddFloatingIcon);
    type.Field("BrokenPrefab", &BreakableObject::BrokenPrefab);
    type.Field("ObjectHealth", &BreakableObject::ObjectHealth);
    type.Field("DestroyPieces", &BreakableObject::DestroyPieces);
    type.Field("PiecesKeepRange", &BreakableObject::PiecesKeepRange);
    type.Field("BrokenRotation", &BreakableObject::BrokenRotation);
    type.Field("SpawnedRotation", &BreakableObject::SpawnedRotation);
    type.Field("ExplosionEffect", &BreakableObject::ExplosionEffect);
    type.Field("UpwardsModifer", &BreakableObject::UpwardsModifer);
    type.Field("ExplosionPower", &BreakableObject::ExplosionPower);
    type.Field("ExplosionRadius", &BreakableObject::ExplosionRadius);
    type.Field("BreakSound", &BreakableObject::BreakSound);
    type.Field("BreakVolume", &BreakableObject::BreakVolume).Range(0, 1);
    type.Field("isBroken", &BreakableObject::isBroken);
}

}  // namespace Vorlun::Systems
