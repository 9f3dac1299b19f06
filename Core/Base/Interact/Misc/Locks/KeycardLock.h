#pragma once

#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/UIEvent.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class AudioClip;
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace Vorlun::Systems {

class Inventory;

// A card reader: use it with the card in the inventory and it grants for good; without, it shows
// its denial for two seconds.
class KeycardLock : public engine::Component, public ISaveable {
public:
    static constexpr float DeniedSeconds = 2;  // scaled

    int keycardID = 0;  // inventory item ID of the card
    bool removeCard = false;

    // ---- Display
    engine::Ref<engine::TextMesh> resultText;
    engine::Color NormalColor = engine::Color::White();
    engine::Color GrantedColor = engine::Color::Green();
    engine::Color DeniedColor = engine::Color::Red();
    std::string NormalText;
    std::string GrantedText;
    std::string DeniedText;

    // ---- Sounds
    std::shared_ptr<engine::AudioClip> accessGranted;
    std::shared_ptr<engine::AudioClip> accessDenied;
    float volume = 1;

    engine::UIEvent<> OnAccessGranted;
    engine::UIEvent<> OnAccessDenied;

    // ---- State
    bool granted = false;  // saved
    bool denied = false;   // a denial is showing

    void UseObject();

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void OnCreate() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<KeycardLock>& type);

private:
    void Display(const std::string& text, engine::Color color);
    engine::Routine ResetDenied();

    engine::Ref<Inventory> inventory_;
    engine::Ref<engine::MeshRenderer> textRenderer_;
};

}  // namespace Vorlun::Systems
