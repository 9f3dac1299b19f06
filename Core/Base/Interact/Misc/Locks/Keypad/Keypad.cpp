/*
 * Collects key presses into numberInsert and compares that string with the access code when enter
 * is pressed. The flag enableInsert ties the parts together: while it is true OnFrame writes the
 * entry to the display each frame, and while it is false InsertCode drops keys and a shown result
 * stays up. ShowResult clears the flag and starts EnableInsertLater, which sets it again.
 * OnDisable does the same work when deactivation cuts that routine. The flag returns after a grant
 * too, so it is m_accessGranted, checked by KeypadButton before it calls in, that keeps the keys
 * inert.
 */
#include "Core/Base/Interact/Misc/Locks/Keypad/Keypad.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/TextMesh.h"

namespace Vorlun::Systems {

namespace {
constexpr const char* Tag = "Keypad";
}  // namespace

void Keypad::OnStart() {
    // Both checks only report: SetLed tests the renderer and the material again, so a keypad
    // without them still takes codes.
    if (!keypadRenderer.IsValid()) engine::LogError(Tag, "Please assign the Keypad Renderer!");
    if (!LedGreenOn || !LedRedOn) engine::LogError(Tag, "Please assign the Led Materials!");
}

void Keypad::OnFrame() {
    // The entry replaces a shown result as soon as the keys take input again.
    if (enableInsert) Display(numberInsert, engine::Color::White());
}

// enablePending_ tells a keypad that waits after a result from one that SetAccessGranted has
// closed, whose keys must not come back here.
void Keypad::OnDisable() {
    // Deactivation cuts the routine that would bring the keys back; without this the keypad
    // would stay deaf after it is shown again.
    if (enablePending_ && !gameObject().activeInHierarchy()) {
        enablePending_ = false;
        enableInsert = true;
    }
}

void Keypad::InsertCode(int number) {
    if (!enableInsert) return;
    // The code is compared as text without leading zeros, and its length limits the entry: 4711
    // allows four digits, while 42 gives "42" and allows two.
    const std::string code = std::to_string(AccessCode);

    if (number >= 0 && number <= 9) {
        if (numberInsert.size() >= code.size()) return;  // a full entry takes no more digits, silently
        PlaySound(enterCode, enterCodeVolume);
        numberInsert += static_cast<char>('0' + number);
        return;
    }
    // With nothing typed, enter gives no denial and delete makes no sound; this also keeps
    // pop_back off an empty string, where it is undefined.
    if (numberInsert.empty()) return;

    if (number == EnterKey) {
        ShowResult(numberInsert == code);
    } else if (number == DeleteKey) {
        PlaySound(enterCode, enterCodeVolume);
        numberInsert.pop_back();
    }
}

void Keypad::ShowResult(bool granted) {
    if (granted) {
        PlaySound(accessGranted, grantedVolume);
        Display("GRANTED", engine::Color::Green());
        SetLed(LedGreenOn);
        OnAccessGranted.Invoke();
    } else {
        PlaySound(accessDenied, deniedVolume);
        Display("DENIED", engine::Color::Red());
        SetLed(LedRedOn);
        OnAccessDenied.Invoke();
    }
    numberInsert.clear();
    // Must go false before the next OnFrame, which would otherwise overwrite the result with the
    // emptied entry.
    enableInsert = false;
    m_accessGranted = granted;
    // Set along with the routine, so that OnDisable knows there is a wait to finish if the routine
    // is cut.
    enablePending_ = true;
    StartRoutine(EnableInsertLater());
}

engine::Routine Keypad::EnableInsertLater() {
    co_await engine::WaitForSeconds(ResultSeconds);
    enablePending_ = false;
    enableInsert = true;
}

// No routine is started and enablePending_ is not touched, so this call itself arranges no return
// of the keys.
void Keypad::SetAccessGranted() {
    SetLed(LedGreenOn);
    enableInsert = false;
    numberInsert.clear();
    m_accessGranted = true;
}

void Keypad::Display(const std::string& text, engine::Color color) {
    engine::TextMesh* display = AccessCodeText.Get();
    if (!display) return;
    display->text = text;
    // The renderer is fetched on each call, so replacing the text object needs no cache to be
    // refreshed.
    if (auto* renderer = display->gameObject().GetComponent<engine::MeshRenderer>())
        if (std::shared_ptr<engine::Material> material = renderer->material())
            material->SetColor(engine::Material::MainColor, color);
}

void Keypad::SetLed(const std::shared_ptr<engine::Material>& led) {
    if (engine::MeshRenderer* renderer = keypadRenderer.Get(); renderer && led) renderer->SetSharedMaterial(led);
}

void Keypad::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (clip) engine::AudioSource::PlayClipAtPoint(clip, transform().position(), volume);
}

std::optional<nlohmann::ordered_json> Keypad::OnSave() {
    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    block["accessGranted"] = m_accessGranted;
    return block;
}

void Keypad::OnLoad(const nlohmann::ordered_json& token) {
    if (!token.is_object() || !token.contains("accessGranted") || !token["accessGranted"].is_boolean()) {
        engine::LogError(Tag, "The saved block of " + gameObject().Path() + " has no readable \"accessGranted\"; it was skipped.");
        return;
    }
    // Unlike a bad block, which leaves the state alone, a readable false is stored; it just skips
    // the LED and the display. OnAccessGranted is not raised for a restored grant.
    m_accessGranted = token["accessGranted"].get<bool>();
    if (!m_accessGranted) return;
    // The keys answer nothing once granted; the display falls back to the empty entry next frame.
    SetLed(LedGreenOn);
    enableInsert = true;
    numberInsert.clear();
    Display("GRANTED", engine::Color::Green());
}

void Keypad::Reflect(engine::TypeBuilder<Keypad>& type) {
    type.Field("AccessCode", &Keypad::AccessCode);
    type.Field("AccessCodeText", &Keypad::AccessCodeText);
    type.Field("keypadRenderer", &Keypad::keypadRenderer);
    type.Field("LedGreenOn", &Keypad::LedGreenOn);
    type.Field("LedRedOn", &Keypad::LedRedOn);
    type.Field("enterCode", &Keypad::enterCode);
    type.Field("enterCodeVolume", &Keypad::enterCodeVolume).Range(0, 1);
    type.Field("accessGranted", &Keypad::accessGranted);
    type.Field("grantedVolume", &Keypad::grantedVolume).Range(0, 1);
    type.Field("accessDenied", &Keypad::accessDenied);
    type.Field("deniedVolume", &Keypad::deniedVolume).Range(0, 1);
    type.Field("OnAccessGranted", &Keypad::OnAccessGranted);
    type.Field("OnAccessDenied", &Keypad::OnAccessDenied);
    type.Field("numberInsert", &Keypad::numberInsert);
    type.Field("enableInsert", &Keypad::enableInsert);
    type.Field("m_accessGranted", &Keypad::m_accessGranted);
    type.Method("InsertCode", &Keypad::InsertCode);
    type.Method("SetAccessGranted", &Keypad::SetAccessGranted);
}

}  // namespace Vorlun::Systems
