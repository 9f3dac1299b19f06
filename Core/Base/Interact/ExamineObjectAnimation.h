#pragma once

#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>

namespace engine {
class Animation;
}

namespace Vorlun::Systems {

// A part of an examined object (a lid, a flap) that opens and closes when the cursor clicks it.
class ExamineObjectAnimation : public engine::Component, public ISaveable {
public:
    // Stored in data as ints: only append.
    enum class AnimMode { Once = 0, Normal = 1 };

    engine::Ref<engine::Animation> m_animation;
    AnimMode animModes = AnimMode::Normal;
    bool isEnabled = true;
    std::string useAnimation;
    std::string backAnimation;
    bool isPlayed = false;

    void PlayAnimation();
    void EnableScript(bool enable) { isEnabled = enable; }

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    static void Reflect(engine::TypeBuilder<ExamineObjectAnimation>& type);
};

}  // namespace Vorlun::Systems
