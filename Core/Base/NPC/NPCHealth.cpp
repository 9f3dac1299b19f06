/*
 * Turns hits into lost health, and the killing hit into a ragdoll and, later, a removed corpse.
 * OnStart gathers the hit reactions and makes one record for each rigidbody below Hips; Damage and
 * EnableRagdoll then walk those lists, so start must run before them. Damage calls the reactions,
 * subtracts, and when health reaches 0 tells the behaviour, frees the bones, darkens the eyes and
 * schedules CorpseRemove by name. Health is clamped once a frame, so between a hit and the next
 * frame it can be below 0.
 */
#include "Core/Base/NPC/NPCHealth.h"

#include "Core/Base/Managers/SaveLoad/SaveGameHandler.h"
#include "Core/Base/NPC/NPCBodyPart.h"
#include "Core/Base/NPC/NPCEntity.h"
#include "Core/Base/UI/Objective/TriggerObjective.h"
#include "Core/Interfaces/INPCReaction.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/SkinnedMeshRenderer.h"

#include <string>

namespace Vorlun::Systems {

namespace {
constexpr const char* Tag = "NPCHealth";
constexpr const char* EmissionKeyword = "_EMISSION";
constexpr const char* EmissionColor = "_EmissionColor";
}  // namespace

void NPCHealth::OnStart() {
    engine::GameObject& root = gameObject();

    // Both lists are emptied and then grow together, so entry i of reactionOwners_ belongs to
    // entry i of hitReactions. Damage relies on this pairing to test a raw pointer before calling
    // it.
    hitReactions.clear();
    reactionOwners_.clear();
    for (const auto& c : root.components())
        if (auto* reaction = dynamic_cast<INPCReaction*>(c.get())) {
            hitReactions.push_back(reaction);
            reactionOwners_.emplace_back(c.get());
        }

    bodyParts.clear();
    if (engine::GameObject* hips = Hips.Get()) {
        for (engine::Rigidbody* rb : hips->GetComponentsInChildren<engine::Rigidbody>(true)) {
            engine::GameObject& bone = rb->gameObject();
            BodyPart record;
            record.rigidbody = rb;
            // A bone may have a rigidbody but no collider; the record is still kept, and later
            // code tests each reference before using it.
            record.collider = bone.GetComponent<engine::Collider>();
            record.bodyPart = bone.AddComponent<NPCBodyPart>();
            bodyParts.push_back(record);
        }
    }
    engine::Collider* headCollider = head.Get();
    // Runs after the list is complete and links each part back to this health, so a hit on a bone
    // can be forwarded. A part without a collider keeps that link but gets neither the tag nor the
    // head mark.
    for (BodyPart& part : bodyParts) {
        NPCBodyPart* bodyPart = part.bodyPart.Get();
        if (!bodyPart) continue;
        bodyPart->health = this;
        engine::Collider* collider = part.collider.Get();
        if (!collider) continue;
        collider->gameObject().SetTag(FleshTag);
        if (allowHeadshot && headCollider && collider == headCollider) bodyPart->isHead = true;
    }

    // Health 0 never takes a hit and MaxHealth 0 clamps health to 0: either way the creature never dies.
    if (!disableHealth && (Health <= 0 || MaxHealth <= 0))
        engine::LogError(Tag, "\"" + root.Path() + "\" starts with Health " + std::to_string(Health) + " and MaxHealth " +
                                  std::to_string(MaxHealth) + "; both must be above 0, or hits can never kill it.");

    // The living state, set after bodyParts is built because EnableRagdoll works through that
    // list. Passing false leaves isDead as it is.
    SetEyesGlow(true);
    EnableRagdoll(false);
}

void NPCHealth::OnFrame() {
    if (disableHealth) return;
    // Trims both ends: 10 health hit for 25 stands at -15 until this sets it to 0, and healing
    // past MaxHealth is cut back here too.
    Health = engine::Mathf::Clamp(Health, 0, MaxHealth);
}

void NPCHealth::SetEyesGlow(bool glow) {
    if (!enableEyesGlow) return;
    engine::SkinnedMeshRenderer* eyes = eyeRenderer.Get();
    if (!eyes) return;
    std::shared_ptr<engine::Material> material = eyes->material();
    if (!material) return;
    if (glow) {
        material->EnableKeyword(EmissionKeyword);
        material->SetColor(EmissionColor, engine::Color(1, 1, 1, 1));
    } else {
        // Black emission puts the glow out, while the keyword stays enabled on the material.
        material->SetColor(EmissionColor, engine::Color(0, 0, 0, 1));
    }
}

// While the creature is animated its bones are kinematic triggers without gravity; as a ragdoll
// they become solid, simulated bodies. All three settings change together, or bones would fall
// through the ground or fight the animation.
void NPCHealth::EnableRagdoll(bool enabled) {
    for (const BodyPart& part : bodyParts) {
        if (engine::Rigidbody* rb = part.rigidbody.Get()) {
            rb->isKinematic = !enabled;
            rb->useGravity = enabled;
        }
        if (engine::Collider* collider = part.collider.Get()) collider->isTrigger = !enabled;
    }
    // The first switch to a ragdoll counts as the death: it fires the objective and sets isDead,
    // so enabling the ragdoll again does not trigger the objective twice.
    if (!enabled || isDead) return;
    if (auto* objective = gameObject().GetComponent<TriggerObjective>()) objective->OnTrigger();
    isDead = true;
}

// Reactions run before the health test, so they also answer hits on a corpse or on a creature
// whose health is disabled.
void NPCHealth::Damage(int damage) {
    for (size_t i = 0; i < hitReactions.size(); ++i) {
        if (i < reactionOwners_.size() && !reactionOwners_[i].IsValid()) continue;
        if (INPCReaction* reaction = hitReactions[i]) reaction->HitReaction();
    }
    // Ends hits on a dead creature, so death runs once: with 30 health, two hits of 20 give 10 and
    // then -10, and a third stops here without the hit sound.
    if (Health <= 0 || disableHealth) return;

    Health -= damage;
    if (Health <= 0) {
        // The behaviour hears of the death first, so that it can stop its animator and agent
        // before the bones are handed to physics.
        engine::GameObject& root = gameObject();
        if (auto* entity = root.GetComponent<NPCEntity>()) entity->OnDeath();
        if (auto* capsule = root.GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
        EnableRagdoll(true);
        SetEyesGlow(false);
        switch (corpseRemoveType) {
            case CorpseRemoveType::None:
                break;
            case CorpseRemoveType::Disable:
                // Invoke finds the method by the name registered in Reflect, so the two strings
                // must stay equal.
                Invoke("CorpseRemove", corpseTime);
                break;
            case CorpseRemoveType::Destroy:
                // Its spawned-object records leave the save now; the body itself goes later.
                if (SaveGameHandler::HasReference())
                    SaveGameHandler::Instance()->RemoveSaveableObject(&root, false, false);
                Invoke("CorpseRemove", corpseTime);
                break;
        }
    }

    if (HtAudio) engine::AudioSource::PlayClipAtPoint(HtAudio, transform().position(), 1);
}

// Walks the save list and stops at the first block on this object or below it; entries whose
// component is gone are skipped.
bool NPCHealth::HoldsFixedSaveBlocks() const {
    if (!SaveGameHandler::HasReference()) return false;
    const engine::GameObject& root = gameObject();
    for (const SaveableDataPair& block : SaveGameHandler::Instance()->constantSaveables) {
        const engine::Component* c = block.Instance.Get();
        if (!c) continue;
        if (c->gameObject().IsChildOf(root)) return true;  // the root itself counts
    }
    return false;
}

void NPCHealth::CorpseRemove() {
    engine::GameObject& root = gameObject();
    // The type is read again when the delay ends, so a change made during corpseTime decides what
    // happens to the body.
    switch (corpseRemoveType) {
        case CorpseRemoveType::None:
            break;
        case CorpseRemoveType::Disable:
            root.SetActive(false);
            break;
        case CorpseRemoveType::Destroy:
            // Destroying a component of the fixed save list would refuse every later full save.
            if (HoldsFixedSaveBlocks()) {
                engine::LogWarning(Tag, "\"" + root.Path() +
                                            "\" holds blocks of the scene's save list, so its corpse is deactivated "
                                            "instead of destroyed.");
                root.SetActive(false);
            } else if (SaveGameHandler::HasReference()) {
                SaveGameHandler::Instance()->RemoveSaveableObject(&root, true, true);
            } else {
                engine::Destroy(&root);
            }
            break;
    }
}

void NPCHealth::Reflect(engine::TypeBuilder<NPCHealth>& type) {
    type.Field("Hips", &NPCHealth::Hips);
    type.Field("FleshTag", &NPCHealth::FleshTag);
    type.Field("Health", &NPCHealth::Health);
    type.Field("MaxHealth", &NPCHealth::MaxHealth);
    type.Field("HtAudio", &NPCHealth::HtAudio);
    type.Field("disableHealth", &NPCHealth::disableHealth);
    type.Field("head", &NPCHealth::head);
    type.Field("allowHeadshot", &NPCHealth::allowHeadshot);
    type.Field("headshotDamage", &NPCHealth::headshotDamage);
    type.Field("corpseRemoveType", &NPCHealth::corpseRemoveType);
    type.Field("corpseTime", &NPCHealth::corpseTime);
    type.Field("enableEyesGlow", &NPCHealth::enableEyesGlow);
    type.Field("eyeRenderer", &NPCHealth::eyeRenderer);
    type.Field("isDead", &NPCHealth::isDead);
    type.Method("CorpseRemove", &NPCHealth::CorpseRemove);  // delayed call after death
}

}  // namespace Vorlun::Systems
