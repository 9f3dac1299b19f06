#pragma once

#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Rigidbody;
}  // namespace engine

namespace Vorlun::Systems {

// One board nailed over a jammed door: held still until used, then pulled off towards the player.
// The door counts its planks that are no longer kinematic.
class DynamicObjectPlank : public engine::Component, public ISaveable {
public:
    float strenght = 0;  // the pull's strength
    std::vector<std::shared_ptr<engine::AudioClip>> woodCrack;

    // The message "UseObject".
    void UseObject();

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void OnCreate() override;
    void OnStart() override;

    static void Reflect(engine::TypeBuilder<DynamicObjectPlank>& type);

private:
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::AudioSource> audio_;
    bool restored_ = false;  // a restore before the set-up keeps the body's restored flags
};

}  // namespace Vorlun::Systems
