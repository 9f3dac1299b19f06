/*
 * Takes a dragged engine from the player and moves it into the socket. OnTriggerEnter checks the
 * name in hand, drops the prop and hands it to BeginInstall, which starts three tweens and keeps
 * them in installs_. The end of the move, the loss of the engine, the socket's destruction and the
 * app's quit all lead to Finish, which records the engine. An entry leaves installs_ before Finish
 * runs, so one installation is finished once.
 */
#include "Root/Scrap/Scripts/EngineSlotController.h"

#include "Core/Base/DragRigidbody/DragRigidbody.h"
#include "Root/Scrap/Scripts/EngineController.h"
#include "Root/Scrap/Scripts/InventoryManager.h"
#include "Sdk/Metrics/MetricsManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/Tween/Tweens.h"

#include <algorithm>

namespace Root::Scrap::Scripts {

namespace {
constexpr const char* Tag = "EngineSlotController";
}

void EngineSlotController::OnStart() {
    auto* renderer = gameObject().GetComponent<engine::Renderer>();
    if (!renderer) {
        engine::LogError(Tag, "No Renderer on " + gameObject().Path() + "; the socket shows no engine state.");
        return;
    }
    // Captured before ShowMaterials replaces them; in the other order the empty look would be kept
    // as the filled one.
    _defaultMaterials = renderer->sharedMaterials();
    ShowMaterials(InventoryManager::HasEngine(engineName) ? _defaultMaterials : emptyMaterials);
}

void EngineSlotController::ShowMaterials(const std::vector<std::shared_ptr<engine::Material>>& materials) {
    if (auto* renderer = gameObject().GetComponent<engine::Renderer>()) renderer->SetSharedMaterials(materials);
}

void EngineSlotController::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // A reference to the live state, which the drop below changes. It is therefore compared before
    // the drop, and the search afterwards uses the socket's own engineName.
    const std::optional<std::string>& inHands = InventoryManager::EngineInHandsName();
    if (!inHands || *inHands != engineName) return;

    // The release runs the engine's own drop first, which clears the name in hand.
    if (auto* drag = engine::Runtime::Get().FindObjectOfType<Vorlun::Player::DragRigidbody>()) drag->DropObject();

    EngineController* found = nullptr;
    // The match is by name and the first one found wins, so two props with the same engineName are
    // not told apart.
    for (EngineController* candidate : engine::Runtime::Get().FindObjectsOfType<EngineController>()) {
        if (candidate->engineName == engineName) {
            found = candidate;
            break;
        }
    }
    if (!found) return;
    BeginInstall(*found);
}

void EngineSlotController::BeginInstall(EngineController& engineController) {
    Brisel::Sdk::MetricsManager::AddEvent("InstallEngine", engineName);
    engine::GameObject& prop = engineController.gameObject();
    // Layer 0 is out of reach of the grab and the crosshair.
    prop.SetLayer(0);
    // The prop becomes a sibling of the socket, so the socket's local scale, the target of the
    // scale tween below, means the same size for both.
    prop.SetParent(gameObject().parent(), true);

    // The old tweens are killed before their entry is erased, so that two moves do not pull at the
    // same transform.
    const engine::Ref<EngineController> engineRef(&engineController);
    // The same engine again (a second entry during the move) starts its move over.
    for (Install& running : installs_) {
        if (running.engine != engineRef) continue;
        for (const std::shared_ptr<engine::Tween>& tween : running.tweens) tween->Kill(false);
    }
    std::erase_if(installs_, [&](const Install& i) { return i.engine == engineRef; });

    engine::Transform& from = prop.transform();
    const engine::Transform& to = transform();
    Install install{engineRef, {}};
    install.tweens.push_back(engine::Tweens::Move(from, to.position(), InstallSeconds));
    install.tweens.push_back(engine::Tweens::Rotate(from, to.eulerAngles(), InstallSeconds));
    std::shared_ptr<engine::Vector3Tween> scale = engine::Tweens::Scale(from, to.localScale(), InstallSeconds);
    // The callback holds references it can test instead of raw pointers, so a tween that ends
    // after the socket is gone does nothing. Only the scale tween carries it, as all three run for
    // the same time and one report is enough.
    const engine::Ref<EngineSlotController> self(this);
    scale->OnComplete([self, engineRef] {
        if (EngineSlotController* socket = self.Get()) socket->Complete(engineRef);
    });
    install.tweens.push_back(scale);
    installs_.push_back(std::move(install));
    // Gives the prop its way back to this socket, which its OnDestroy uses to call EngineGone
    // during the move.
    engineController.BeginInstall(*this);
}

void EngineSlotController::Complete(const engine::Ref<EngineController>& engineRef) {
    auto it = std::find_if(installs_.begin(), installs_.end(), [&](const Install& i) { return i.engine == engineRef; });
    if (it == installs_.end()) return;
    // Taken out of the list before Finish, so a later call for the same engine, such as EngineGone
    // after the tween has completed, finds no entry and returns.
    Install install = std::move(*it);
    installs_.erase(it);
    Finish(install);
}

void EngineSlotController::Finish(Install& install) {
    for (const std::shared_ptr<engine::Tween>& tween : install.tweens) tween->Kill(false);
    ShowMaterials(_defaultMaterials);
    // Recorded before the prop is looked up, so the engine counts even when its object no longer
    // exists. AddEngine skips a name it already holds.
    InventoryManager::AddEngine(engineName);
    if (EngineController* engineController = install.engine.Get()) {
        // Clears the prop's link to the socket, so its later destruction does not report a
        // finished installation again.
        engineController->EndInstall();
        engine::GameObject& prop = engineController->gameObject();
        // An engine that is being destroyed, or whose scene is, is past hiding.
        if (!prop.IsPendingDestroy() && !engine::Runtime::Get().IsTearingDownScene()) prop.SetActive(false);
    }
}

void EngineSlotController::FinishAll() {
    std::vector<Install> running;
    // The swap empties installs_ before any Finish runs, so the loop walks a list nothing else can
    // change. A second pass, such as OnDestroy after OnQuit, finds nothing left.
    running.swap(installs_);
    for (Install& install : running) Finish(install);
}

void EngineSlotController::EngineGone(EngineController& engineController) {
    Complete(engine::Ref<EngineController>(&engineController));
}

void EngineSlotController::OnDestroy() { FinishAll(); }

void EngineSlotController::OnQuit() { FinishAll(); }

void EngineSlotController::Reflect(engine::TypeBuilder<EngineSlotController>& type) {
    type.Field("engineName", &EngineSlotController::engineName);
    type.Field("emptyMaterials", &EngineSlotController::emptyMaterials);
}

}  // namespace Root::Scrap::Scripts
