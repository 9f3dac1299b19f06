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
class Material;
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace Vorlun::Systems {

// A wall keypad: its keys type digits onto a world-text display and enter compares them with the
// access code. The result shows for a second, then the keys take input again; a grant is kept in
// the save game and leaves the keys inert.
class Keypad : public engine::Component, public ISaveable {
public:
    // Key numbers beyond the digits.
    static constexpr int DeleteKey = 10;
    static constexpr int EnterKey = 11;
    static constexpr float ResultSeconds = 1;  // scaled

    int AccessCode = 0;
    engine::Ref<engine::TextMesh> AccessCodeText;

    // ---- LED
    engine::Ref<engine::MeshRenderer> keypadRenderer;
    std::shared_ptr<engine::Material> LedGreenOn;
    std::shared_ptr<engine::Material> LedRedOn;

    // ---- Sounds
    std::shared_ptr<engine::AudioClip> enterCode;
    float enterCodeVolume = 1;
    std::shared_ptr<engine::AudioClip> accessGranted;
    float grantedVolume = 1;
    std::shared_ptr<engine::AudioClip> accessDenied;
    float deniedVolume = 1;

    engine::UIEvent<> OnAccessGranted;
    engine::UIEvent<> OnAccessDenied;

    // ---- State
    std::string numberInsert;
    bool enableInsert = true;
    bool m_accessGranted = false;  // saved

    // One key press: 0 to 9 a digit, 10 delete, 11 enter.
    void InsertCode(int number);
    // For editor-bound events: opened without a sound or an event.
    void SetAccessGranted();

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<Keypad>& type);

private:
    void ShowResult(bool granted);
    void Display(const std::string& text, engine::Color color);
    void SetLed(const std::shared_ptr<engine::Material>& led);
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    engine::Routine EnableInsertLater();

    bool enablePending_ = false;  // a result is showing and the keys wait to come back
};

}  // namespace Vorlun::Systems
