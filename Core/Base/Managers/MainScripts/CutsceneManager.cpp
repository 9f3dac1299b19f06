/*
 * Plays named cutscenes one after another while the player's rig is frozen, then gives cameras and
 * controls back. A request starts at once, joins the queue while `current` is set, or waits in
 * `pending_` while `closing_` is set. StartPlaying leads to PlayingRoutine, behind a fade if there
 * is a panel; that routine works through the queue and ends in SwitchCameras, directly or through
 * FadeClosing. `played_` collects the directors whose cameras SwitchCameras has to turn off.
 */
#include "Core/Base/Managers/MainScripts/CutsceneManager.h"

#include "Core/Base/Managers/MainScripts/ScriptManager.h"
#include "Core/Base/Managers/MainScripts/Vorlun_GameManager.h"
#include "Core/Base/SceneManagment/UIFadePanel.h"

#include "Engine/Audio/AudioListener.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Timeline/PlayableDirector.h"

using Vorlun::Systems::ScriptManager;
using Vorlun::Systems::Vorlun_GameManager;

namespace {
constexpr const char* Tag = "CutsceneManager";

void SetObjectActive(const engine::Ref<engine::Camera>& camera, bool active) {
    if (engine::Camera* c = camera.Get()) c->gameObject().SetActive(active);
}
}  // namespace

void CutsceneManager::OnCreate() {
    if (Vorlun_GameManager::HasReference()) gameManager = Vorlun_GameManager::Reference.Get();
    if (ScriptManager::HasReference()) {
        scriptManager = ScriptManager::Reference.Get();
        mainListener = scriptManager->gameObject().GetComponentInChildren<engine::AudioListener>(true);
    }
}

// With duplicate names the first entry wins. The pointer leads into `Cutscenes` and holds only
// until that list changes.
const Cutscene* CutsceneManager::Find(const std::string& name) const {
    for (const Cutscene& c : Cutscenes)
        if (c.Name == name) return &c;
    return nullptr;
}

// Prefers the game manager the rig itself refers to and falls back to the scene's; null when
// neither exists.
Vorlun_GameManager* CutsceneManager::Locker() const {
    if (ScriptManager* rig = scriptManager.Get())
        if (Vorlun_GameManager* own = rig->m_GameManager.Get()) return own;
    return gameManager.Get();
}

void CutsceneManager::PlayOrAddCutscene(const std::string& Name) {
    const Cutscene* found = Find(Name);
    if (!found) {
        engine::LogError("Cutscene Error", "Cutscene " + Name + " does not exist!");
        return;
    }
    // Refused before anything is queued or locked: a cutscene without its sequence cannot end.
    if (!found->Director.IsValid()) {
        engine::LogError(Tag, "Cutscene named \"" + Name + "\" does not have a Director assigned!");
        return;
    }
    if (current) {
        // The queue holds a copy, so later edits of `Cutscenes` do not affect it.
        cutsceneQueue.push_back(*found);
        return;
    }
    // Starting now would be undone by the SwitchCameras still to come, which unfreezes the player
    // and clears `played_`. The name is looked up again afterwards.
    if (closing_) {
        pending_.push_back(Name);
        return;
    }
    // The game manager may sit after us on the same object, so it can be missing at creation.
    if (!gameManager.IsValid() && Vorlun_GameManager::HasReference()) gameManager = Vorlun_GameManager::Reference.Get();
    if (!scriptManager.IsValid() && ScriptManager::HasReference()) {
        scriptManager = ScriptManager::Reference.Get();
        mainListener = scriptManager->gameObject().GetComponentInChildren<engine::AudioListener>(true);
    }
    if (!scriptManager.IsValid()) {
        engine::LogError(Tag, "There is no ScriptManager (the player rig) in the scene; cutscene \"" + Name +
                                  "\" is not played.");
        return;
    }
    StartPlaying(*found);
}

void CutsceneManager::StartPlaying(const Cutscene& cutscene) {
    // Set before the fade, so a request that arrives during the fade is queued instead of starting
    // a second sequence.
    current = cutscene;
    played_.clear();
    if (Vorlun_GameManager* locker = Locker()) {
        locker->LockPlayerControls(false, false, false);
        locked_ = true;
    }
    if (UIFadePanel* panel = fadePanel.Get()) {
        panel->FadeIn(true);
        StartRoutine(FadeOpening());
    } else {
        StartRoutine(PlayingRoutine());
    }
}

bool CutsceneManager::PanelFadedIn() const {
    // A panel destroyed meanwhile counts as faded in, so the routine never waits on nothing.
    const UIFadePanel* panel = fadePanel.Get();
    return !panel || panel->IsFadedIn();
}

engine::Routine CutsceneManager::FadeOpening() {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitUntil([this] { return PanelFadedIn(); });
    // Started while the panel still covers the screen; the panel is told to fade out only
    // afterwards.
    StartRoutine(PlayingRoutine());
    if (UIFadePanel* panel = fadePanel.Get()) panel->FadeOutManually();
}

engine::Routine CutsceneManager::PlayingRoutine() {
    FreezePlayer(true);
    while (current) {
        const std::string name = current->Name;
        const bool manual = current->Time == Cutscene::CutsceneTime::Manual;
        // Stays 0 when the director has been destroyed, so a timed cutscene then ends almost at
        // once instead of blocking the queue.
        double length = 0;
        if (engine::PlayableDirector* director = current->Director.Get()) {
            length = director->duration;
            played_.emplace_back(director);
            director->Play();
            engine::Observe(engine::ObservationKind::Scene, "cutscene \"" + name + "\" started");
        }
        co_await engine::WaitForEndOfFrame();

        // Only a manual cutscene watches `skipCurrent`; a timed one waits out its length.
        if (manual) {
            co_await engine::WaitUntil([this] { return skipCurrent; });
        } else {
            co_await engine::WaitForSeconds(length);
        }

        if (current) {
            if (engine::PlayableDirector* director = current->Director.Get()) {
                director->Stop();
                engine::Observe(engine::ObservationKind::Scene, "cutscene \"" + name + "\" ended");
            }
        }
        // Entries are not removed while playing, so more can be appended meanwhile. With two
        // queued, indices 0 and 1 are played and 2 ends the loop.
        if (queueIndex >= static_cast<int>(cutsceneQueue.size())) break;

        // Cleared before the next cutscene, or a skip meant for this one would end that one too.
        skipCurrent = false;
        current = cutsceneQueue[static_cast<std::size_t>(queueIndex)];
        ++queueIndex;
        if (UIFadePanel* panel = fadePanel.Get()) {
            panel->FadeIn(true);
            co_await engine::WaitForEndOfFrame();
            co_await engine::WaitUntil([this] { return PanelFadedIn(); });
            // Fetched again because the panel may have been destroyed during the waits.
            if (UIFadePanel* still = fadePanel.Get()) still->FadeOutManually();
        }
    }

    cutsceneQueue.clear();
    // SwitchCameras still needs the last cutscene after `current` is reset.
    temp = current;
    queueIndex = 0;
    current.reset();
    skipCurrent = false;
    // There is no wait between the reset of `current` and this line, so a request finds one of the
    // two set and cannot slip in between.
    closing_ = true;

    if (UIFadePanel* panel = fadePanel.Get()) {
        panel->FadeIn(true);
        StartRoutine(FadeClosing());
    } else {
        // No panel to hide the change behind: close at once.
        SwitchCameras();
        PlayPending();
    }
}

engine::Routine CutsceneManager::FadeClosing() {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitUntil([this] { return PanelFadedIn(); });
    SwitchCameras();
    if (UIFadePanel* panel = fadePanel.Get()) panel->FadeOutManually();
    PlayPending();
}

void CutsceneManager::SwitchCameras() {
    // Normally listed already; a second entry changes nothing, because its cameras are inactive by
    // the time it is visited.
    if (temp && temp->Director.IsValid()) played_.emplace_back(temp->Director.Get());
    for (const engine::Ref<engine::PlayableDirector>& ref : played_) {
        engine::PlayableDirector* director = ref.Get();
        if (!director) continue;
        for (engine::Camera* camera : director->cameras())
            if (camera->gameObject().activeInHierarchy()) camera->gameObject().SetActive(false);
    }
    played_.clear();
    temp.reset();
    // Read first, because FreezePlayer(false) clears the flag when it succeeds.
    const bool frozen = cutsceneRunning;
    FreezePlayer(false);
    // The player always gets the controls back, also when the rig could not be frozen.
    if (locked_ && !frozen) {
        if (Vorlun_GameManager* locker = Locker()) locker->LockPlayerControls(true, true, false);
    }
    locked_ = false;
    // Has to be cleared before PlayPending, or the replayed names would go straight back into
    // `pending_`.
    closing_ = false;
}

void CutsceneManager::PlayPending() {
    std::vector<std::string> names;
    // Emptied before the loop, since PlayOrAddCutscene may add to `pending_` again. Of three names
    // the first starts and, with `current` now set, the other two are queued.
    names.swap(pending_);
    for (const std::string& name : names) PlayOrAddCutscene(name);
}

void CutsceneManager::FreezePlayer(bool state) {
    engine::AudioListener* listener = mainListener.Get();
    ScriptManager* rig = scriptManager.Get();
    Vorlun_GameManager* manager = gameManager.Get();
    // Without both the rig and the game manager nothing changes, and `cutsceneRunning` keeps its
    // value.
    if (!rig || !manager) return;

    // A rig without a listener still freezes: the game manager reads cutsceneRunning.
    if (listener) listener->SetEnabled(!state);
    if (engine::GameObject* panel = manager->gamePanels.MainGamePanel.Get()) panel->SetActive(!state);
    SetObjectActive(rig->MainCamera, !state);
    SetObjectActive(rig->ArmsCamera, !state);
    // The cameras first: the unlock finds the interaction scripts on them only while they are active.
    if (!state) {
        if (Vorlun_GameManager* locker = Locker()) locker->LockPlayerControls(true, true, false);
    }
    cutsceneRunning = state;
}

void CutsceneManager::SkipCutscene() {
    // Ignored when nothing plays, so an early skip cannot end the next manual cutscene.
    if (current) skipCurrent = true;
}

void CutsceneManager::AbortCutscenes() {
    // First of all, so that no waiting routine resumes on the state cleared below.
    StopAllRoutines();
    cutsceneQueue.clear();
    current.reset();
    cutsceneRunning = false;
    skipCurrent = false;
    queueIndex = 0;
    closing_ = false;
    pending_.clear();
    played_.clear();
}

void CutsceneManager::Reflect(engine::TypeBuilder<CutsceneManager>& type) {
    type.Field("Cutscenes", &CutsceneManager::Cutscenes);
    type.Field("fadePanel", &CutsceneManager::fadePanel);
    type.Field("cutsceneRunning", &CutsceneManager::cutsceneRunning);
    type.Method("PlayOrAddCutscene", &CutsceneManager::PlayOrAddCutscene);
    type.Method("SkipCutscene", &CutsceneManager::SkipCutscene);
    type.Method("AbortCutscenes", &CutsceneManager::AbortCutscenes);
}
