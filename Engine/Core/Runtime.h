#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a facility's per-frame work runs. The frame runs: input poll; fixed steps (fixed-step
// callbacks, then Physics hooks, then routines waiting for the fixed step); frame callbacks;
// resumption (worker continuations, delayed calls, routines, then Resume hooks); Animation hooks;
// after-frame callbacks, then AfterFrame hooks; end-of-frame routines and EndOfFrame hooks;
// deferred destruction; then a requested scene switch.
enum class Stage { Input, Physics, Resume, Animation, AfterFrame, EndOfFrame };

struct SceneEntry {
    std::string name;
    std::string file;  // scene file, relative to the assets root
    int buildIndex = -1;
};

// Builds a scene from its entry (the scene loader). Returns false with an error text.
using SceneBuilder = std::function<bool(const SceneEntry& entry, Scene& scene, std::string& error)>;

// Progress of an asynchronous scene load. Activation can be held: progress then stops at 0.9.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    int priority = 0;  // recorded only: there is no background thread
    const std::string& sceneName() const { return scene_; }

private:
    friend class Runtime;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
    int framesLeft_ = 0;
};

// The process's runtime: scenes, the objects in them, and the frame loop. Main thread only.
class Runtime {
public:
    static Runtime& Get();

    // ---- Scenes
    // A new empty scene that becomes the active one (scenes built in code, tests).
    Scene& CreateScene(std::string name);
    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }
    void SetSceneRegistry(std::vector<SceneEntry> entries) { registry_ = std::move(entries); }
    const std::vector<SceneEntry>& sceneRegistry() const { return registry_; }
    const SceneEntry* FindSceneEntry(std::string_view name) const;
    void SetSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
    // Takes effect right after the deferred destruction of the current frame. An unknown name is a
    // logged error and nothing changes.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Loads at once, outside the frame loop (start-up and tests).
    bool LoadSceneNow(std::string_view name);
    // One load at a time: a second request while one is pending is refused with a log line.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    void SetAsyncLoadFrames(int frames) { asyncLoadFrames_ = frames < 1 ? 1 : frames; }
    // True while a scene is being unloaded: its objects get disable and destroy notices, but
    // facilities report no contact or trigger exits between them.
    bool IsTearingDownScene() const { return tearingDown_; }
    bool IsSceneLoadPending() const { return !pendingScene_.empty() || pendingAsync_ != nullptr; }
    Event<Scene&> sceneLoaded;

    // ---- Objects
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Deep copy with components and field values; references inside the copy point into the copy.
    // A parent inside the source's own subtree (the source included) is refused with a logged
    // error: the result is null.
    GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& source, Vector3 position, Quaternion rotation, GameObject* parent = nullptr);
    // Takes effect at the end of the frame (with a delay: the first frame in which it has passed).
    void Destroy(GameObject* object, float delaySeconds = 0);
    void Destroy(Component* component, float delaySeconds = 0);
    // Kept across scene loads.
    void DontDestroyOnLoad(GameObject* object);
    void MoveToActiveScene(GameObject* object);

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : LoadedScenes())
            if (T* t = s->FindObjectOfType<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : LoadedScenes())
            for (T* t : s->FindObjectsOfType<T>(includeInactive)) out.push_back(t);
        return out;
    }
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    std::vector<Scene*> LoadedScenes() const;

    // ---- Frame loop
    void Frame(float unscaledDelta);
    int AddHook(Stage stage, std::function<void()> hook);
    void RemoveHook(int token);
    // Wait for worker jobs before each frame, so continuations land in a reproducible frame.
    void SetDeterministicWorkers(bool on);
    // Runs first in every frame with its unscaled delta. Answering true takes the whole frame (a
    // full-screen ad covers the app): no stage runs and frame time stands still.
    void SetFramePrelude(std::function<bool(float)> prelude) { framePrelude_ = std::move(prelude); }

    // ---- Application lifecycle
    void SetPaused(bool paused);
    void SetFocus(bool focused);
    // Asks the host to end the run after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Quit notices to every component; the host then drains final work and tears down.
    void Quit();

    // Tears everything down: scenes, objects, routines, hooks stay. For the test host and shutdown.
    void Reset();

    // ---- Used by components and the scene loader
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines(const Component& owner);
    void ScheduleInvoke(Component& owner, std::string method, float delay, float repeat);
    void CancelInvoke(const Component& owner, std::string_view method);
    bool IsInvoking(const Component& owner, std::string_view method) const;
    // Sends create/enable notices for a freshly built scene subtree (loader, instantiate).
    void Awaken(GameObject& root);
    void OnComponentAttached(Component& c);
    void OnComponentEnabledChanged(Component& c);
    void OnActivationChanged(GameObject& object, bool nowActive);
    // Brings a component's stage entries in line with its started, enabled, active and buried
    // state. Called by every change of one of them.
    void SyncDispatch(Component& c);
    // The base (no-op) version of a stage callback ran: the component leaves that stage.
    void LeaveStage(Component& c, Component::DispatchStage stage);
    // Catches and logs exceptions thrown by a callback, with the object path and component type.
    void SafeCall(Component& c, const char* callback, const std::function<void()>& fn);

private:
    Runtime();
    struct RoutineEntry;
    struct InvokeEntry;
    struct DelayedDestroy;
    struct HookEntry {
        int token;
        Stage stage;
        std::function<void()> fn;
    };

    // Stage lists. Each stage keeps a dense array of the components that may want its callback, in
    // stage order (priority, then creation). The flags the loop tests sit in the entry beside the
    // pointer, so a frame reads one array and touches a component only to call it; the component
    // knows its entry's index (stageSlot_) and the runtime rewrites the flags whenever the
    // component or its object changes state. A component that leaves a stage, or is destroyed,
    // leaves a dead entry (null pointer) that is swept once dead entries make up a quarter of the
    // list. While a stage runs its array never moves: new components wait in arrivals_ and sweeps
    // wait for the end of the stage.
    // Rejected: testing the flags on the component (the loop would read freed or idle components,
    // and the object's active flag is one more pointer away), and listing only callable components
    // (each enable or disable would move entries to keep the order).
    enum Gate : uint32_t {
        GateNotStarted = 1,
        GateDisabled = 2,
        GateInactive = 4,  // the object is not active in the hierarchy
        GateDead = 8,      // destroyed, or left the stage: the pointer is null
    };
    struct StageEntry {
        Component* component;
        uint32_t gate;  // zero: the callback runs
        int32_t priority;
    };
    struct StageList {
        std::vector<StageEntry> entries;
        size_t dead = 0;
    };

    void RunHooks(Stage stage);
    void NotifyAll(const char* callback, const std::function<void(Component&)>& fn);
    void RunStarts();
    template <void (Component::*Callback)()>
    void RunStage(StageList& list);
    void ReportStageException(const StageEntry& entry, const char* what);
    void EnterStages(Component& c);
    void InsertIntoStage(unsigned stage, Component& c, int32_t priority);
    void KillStageEntries(Component& c);
    void SweepStage(unsigned stage, bool always);
    void SettleStages();
    static uint32_t GateOf(const Component& c);
    void ResumeRoutines(RoutineWait::Kind phase);
    void ReportRoutineError(RoutineEntry& e);
    void DestroyStoppedRoutines();
    bool RoutineReady(RoutineEntry& e, RoutineWait::Kind phase);
    void RunInvokes();
    void ProcessDestroys();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void CollectDestroy(GameObject* object, std::vector<GameObject*>& objects);
    void Bury(Component* c);
    void CompactLists();
    void SwitchScene();
    bool BuildScene(const SceneEntry& entry, std::unique_ptr<Scene>& out);
    void TearDown(Scene& scene);
    void Create(Component& c);
    void SendEnable(Component& c);
    void SendDisable(Component& c);

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<SceneEntry> registry_;
    SceneBuilder builder_;
    std::string pendingScene_;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    int asyncLoadFrames_ = 3;
    bool sceneStartPending_ = false;
    bool tearingDown_ = false;
    Scene* startingScene_ = nullptr;

    StageList stages_[Component::StageCount];
    std::vector<Component*> arrivals_;  // created while a stage ran; entered when it ends
    int dispatching_ = 0;               // stages running (their arrays must not move)
    std::vector<Component*> pendingStarts_;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextRoutineId_ = 1;
    std::vector<InvokeEntry> invokes_;
    std::vector<DelayedDestroy> destroys_;
    std::vector<HookEntry> hooks_;
    int nextHookToken_ = 1;

    double fixedAccumulator_ = 0;
    bool deterministicWorkers_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
    std::function<bool(float)> framePrelude_;
};

// Engine-style free functions.
inline void Destroy(GameObject* object, float delaySeconds = 0) { Runtime::Get().Destroy(object, delaySeconds); }
inline void Destroy(Component* component, float delaySeconds = 0) { Runtime::Get().Destroy(component, delaySeconds); }
inline GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr) {
    return Runtime::Get().Instantiate(source, parent);
}
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    return Runtime::Get().FindObjectOfType<T>(includeInactive);
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Runtime::Get().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
