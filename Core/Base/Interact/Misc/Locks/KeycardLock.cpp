/*
 * Decides whether a use of the reader is granted by asking the inventory for one item ID, and
 * answers with coloured text, a sound and an event. UseObject makes the decision, and the flags
 * granted and denied gate it: while either is set, a further use returns at once. A denial is
 * taken back by the ResetDenied routine, or by OnDisable when deactivation cuts that routine
 * short. No method here clears a grant, and it is the one value that is saved; OnLoad repeats its
 * text and event, but not its sound or the removal of the card.
 */
#include "Core/Base/Interact/Misc/Locks/KeycardLock.h"

#include "Core/Base/UI/Inventory/Inventory.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/TextMesh.h"

namespace Vorlun::Systems {

namespace {
constexpr const char* Tag = "KeycardLock";
}  // namespace

void KeycardLock::OnCreate() {
    // The inventory may not exist yet at this point; UseObject then looks it up again.
    if (Inventory::HasReference()) inventory_ = Inventory::Instance();
    if (engine::TextMesh* display = resultText.Get()) textRenderer_ = display->gameObject().GetComponent<engine::MeshRenderer>();
    Display(NormalText, NormalColor);
}

// If only the component was disabled, its object is still active, so the reset is left to the
// running routine.
void KeycardLock::OnDisable() {
    // Deactivation cuts the routine that ends a denial; without this the reader would stay deaf.
    if (denied && !gameObject().activeInHierarchy()) {
        Display(NormalText, NormalColor);
        denied = false;
    }
}

void KeycardLock::UseObject() {
    if (granted || denied) return;
    if (!inventory_.IsValid() && Inventory::HasReference()) inventory_ = Inventory::Instance();
    Inventory* inventory = inventory_.Get();
    // Without an inventory the use counts as neither grant nor denial: no flag changes, so the
    // next use tries again.
    if (!inventory) {
        engine::LogErrorRateLimited("KeycardLock.inventory", Tag, "No inventory in the scene; " + gameObject().Path() + " cannot check for its card.");
        return;
    }
    if (inventory->CheckItemInventory(keycardID)) {
        if (accessGranted) engine::AudioSource::PlayClipAtPoint(accessGranted, transform().position(), volume);
        Display(GrantedText, GrantedColor);
        OnAccessGranted.Invoke();
        if (removeCard) inventory->RemoveItem(keycardID, false, false);
        granted = true;
        denied = false;
    } else {
        if (accessDenied) engine::AudioSource::PlayClipAtPoint(accessDenied, transform().position(), volume);
        Display(DeniedText, DeniedColor);
        OnAccessDenied.Invoke();
        denied = true;
        // The flag is already set here, so uses are ignored for the whole of DeniedSeconds and a
        // second denial cannot start a second reset.
        StartRoutine(ResetDenied());
    }
}

engine::Routine KeycardLock::ResetDenied() {
    co_await engine::WaitForSeconds(DeniedSeconds);
    Display(NormalText, NormalColor);
    denied = false;
}

void KeycardLock::Display(const std::string& text, engine::Color color) {
    engine::TextMesh* display = resultText.Get();
    if (!display) return;
    display->text = text;
    // Looks the renderer up again if OnCreate found none or it has gone since; the text is written
    // even when there is no renderer to colour.
    if (!textRenderer_.IsValid()) textRenderer_ = display->gameObject().GetComponent<engine::MeshRenderer>();
    if (engine::MeshRenderer* renderer = textRenderer_.Get())
        if (std::shared_ptr<engine::Material> material = renderer->material())
            material->SetColor(engine::Material::MainColor, color);
}

std::optional<nlohmann::ordered_json> KeycardLock::OnSave() {
    nlohmann::ordered_json block = nlohmann::ordered_json::object();
    block["granted"] = granted;
    return block;
}

void KeycardLock::OnLoad(const nlohmann::ordered_json& token) {
    if (!token.is_object() || !token.contains("granted") || !token["granted"].is_boolean()) {
        engine::LogError(Tag, "The saved block of " + gameObject().Path() + " has no readable \"granted\"; it was skipped.");
        return;
    }
    // A saved false changes nothing: text and flags stay as OnCreate or later use left them.
    if (!token["granted"].get<bool>()) return;
    granted = true;
    denied = false;
    Display(GrantedText, GrantedColor);
    OnAccessGranted.Invoke();
}

void KeycardLock::Reflect(engine::TypeBuilder<KeycardLock>& type) {
    type.Field("keycardID", &KeycardLock::keycardID);
    type.Field("removeCard", &KeycardLock::removeCard);
    type.Field("resultText", &KeycardLock::resultText);
    type.Field("NormalColor", &KeycardLock::NormalColor);
    type.Field("GrantedColor", &KeycardLock::GrantedColor);
    type.Field("DeniedColor", &KeycardLock::DeniedColor);
    type.Field("NormalText", &KeycardLock::NormalText);
    type.Field("GrantedText", &KeycardLock::GrantedText);
    type.Field("DeniedText", &KeycardLock::DeniedText);
    type.Field("accessGranted", &KeycardLock::accessGranted);
    type.Field("accessDenied", &KeycardLock::accessDenied);
    type.Field("volume", &KeycardLock::volume).Range(0, 1);
    type.Field("OnAccessGranted", &KeycardLock::OnAccessGranted);
    type.Field("OnAccessDenied", &KeycardLock::OnAccessDenied);
    type.Field("granted", &KeycardLock::granted);
    type.Field("denied", &KeycardLock::denied);
    type.Method("UseObject", &KeycardLock::UseObject);
}

}  // namespace Vorlun::Systems
