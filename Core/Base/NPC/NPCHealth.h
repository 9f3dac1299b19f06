#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Collider;
class Rigidbody;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace Vorlun::Systems {

class INPCReaction;
class NPCBodyPart;

// A creature's whole-number health and its ragdoll. Weapons hit the body parts, which forward
// here; the killing hit tells the behaviour, switches the ragdoll on and schedules the corpse.
class NPCHealth : public engine::Component {
public:
    enum class CorpseRemoveType { None = 0, Disable = 1, Destroy = 2 };

    struct BodyPart {
        engine::Ref<engine::Rigidbody> rigidbody;
        engine::Ref<engine::Collider> collider;
        engine::Ref<NPCBodyPart> bodyPart;
    };

    // Filled at start, in component order; each entry is a component of the root object.
    std::vector<INPCReaction*> hitReactions;
    engine::Ref<engine::GameObject> Hips;     // the ragdoll's root bone
    std::string FleshTag = "Flesh";
    // No code default: the editor sets both.
    int Health = 0;
    int MaxHealth = 0;
    std::shared_ptr<engine::AudioClip> HtAudio;
    bool disableHealth = false;

    engine::Ref<engine::Collider> head;
    bool allowHeadshot = false;
    int headshotDamage = 0;

    CorpseRemoveType corpseRemoveType = CorpseRemoveType::None;
    float corpseTime = 10;  // scaled seconds after death

    bool enableEyesGlow = false;
    engine::Ref<engine::SkinnedMeshRenderer> eyeRenderer;

    std::vector<BodyPart> bodyParts;  // built at start
    bool isDead = false;

    void Damage(int damage);
    void EnableRagdoll(bool enabled);
    void CorpseRemove();

    void OnStart() override;
    void OnFrame() override;

    static void Reflect(engine::TypeBuilder<NPCHealth>& type);

private:
    // True when a block of the scene's fixed save list belongs to this object or one below it.
    bool HoldsFixedSaveBlocks() const;
    void SetEyesGlow(bool glow);

    // The component behind each hit reaction, so one destroyed in play is skipped, not called.
    std::vector<engine::Ref<engine::Component>> reactionOwners_;
};

}  // namespace Vorlun::Systems
