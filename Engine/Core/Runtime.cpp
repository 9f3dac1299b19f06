/*
 * Drives scenes and their components frame by frame: starts, fixed steps, frame callbacks, delayed
 * calls and routines run first, while queued destruction and a requested scene switch wait for the
 * end of the frame. A component enters the stage lists when it is created, and its entries there
 * cache a gate that has to follow its state. Much of what callbacks ask for is only recorded and
 * acted on later, so that the loops calling them keep valid storage. Before a component is freed
 * it is buried, which cuts its routines, delayed calls and stage entries.
 */
#include "Engine/Core/Runtime.h"

#include "Engine/Core/Dispatch.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Observations.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace detail {
double ScaledNow() { return Time::time(); }
double UnscaledNow() { return Time::unscaledTime(); }
}  // namespace detail

namespace {
// Slack in seconds when summed times are compared, so that a due time missed by a hair of rounding
// does not slip to the next frame.
constexpr double TimeEpsilon = 1e-9;
constexpr const char* CloneSuffix = "(Clone)";
}  // namespace

// One started coroutine. The entry owns the coroutine's frame, so the handle must be destroyed
// just before the entry is erased.
struct Runtime::RoutineEntry {
    uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle handle;
    int64_t lastFrame = -1;
    int64_t lastFixedStep = -1;
    // Only a request: the frame is destroyed later by DestroyStoppedRoutines, which lets a routine
    // stop itself.
    bool stopped = false;
    // True while the body is on the call stack, when its frame must not be destroyed.
    bool running = false;
};

struct Runtime::InvokeEntry {
    Ref<Component> owner;
    // Compared by address only and never followed; calls go through the weak handle above.
    const Component* ownerRaw = nullptr;
    std::string method;
    double due = 0;
    // Seconds between calls; zero or less means a single call.
    float repeat = -1;
    uint64_t seq = 0;
    bool cancelled = false;
};

struct Runtime::DelayedDestroy {
    // Weak, so a target queued twice, or freed earlier with its parent, reads as none and its
    // entry is dropped.
    Ref<HandleTarget> target;
    double due = 0;
};

namespace {
// Numbers the fixed steps, so that a routine can tell whether it has already run in the current
// one.
int64_t fixedStepCount = 0;
uint64_t invokeSeq = 0;
}  // namespace

Runtime& Runtime::Get() {
    // Never destroyed. Statics die in reverse order of creation, and most of those a scene's objects
    // use (the handle table, the game's singletons, the log) are made after the runtime, so a runtime
    // destroyed among them would tear its scenes down on freed memory. A process that exits with a
    // scene loaded leaves it to the system; the orderly end of a run is Quit, then Reset.
    static Runtime* const runtime = new Runtime();
    return *runtime;
}

Runtime::Runtime() {
    // Kept for the runtime's whole life: Reset empties this scene and then marks it loaded again.
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    persistent_->loaded_ = true;
    persistent_->persistent_ = true;
}

// ---- Scenes -------------------------------------------------------------------------------------

Scene& Runtime::CreateScene(std::string name) {
    // Takes effect at once, unlike LoadScene: the old scene's objects are gone when this returns.
    if (active_) TearDown(*active_);
    active_ = std::make_unique<Scene>(std::move(name), -1);
    active_->loaded_ = true;
    // OnSceneStarted waits for the next Frame, which leaves the caller time to fill the scene.
    sceneStartPending_ = true;
    startingScene_ = active_.get();
    return *active_;
}

const SceneEntry* Runtime::FindSceneEntry(std::string_view name) const {
    for (const auto& e : registry_)
        if (e.name == name) return &e;
    return nullptr;
}

bool Runtime::LoadScene(std::string_view name) {
    if (!FindSceneEntry(name)) {
        LogError("SceneManager", "Scene '" + std::string(name) +
                                     "' couldn't be loaded because it has not been added to the scene list");
        return false;
    }
    // Only an asynchronous load blocks this one. An earlier synchronous request is replaced:
    // asking for "A" and then "B" in one frame loads "B".
    if (pendingAsync_) {
        LogWarning("SceneManager", "a scene load is already in progress; \"" + std::string(name) + "\" is refused");
        return false;
    }
    pendingScene_ = std::string(name);
    return true;
}

bool Runtime::LoadScene(int buildIndex) {
    for (const auto& e : registry_)
        if (e.buildIndex == buildIndex) return LoadScene(e.name);
    LogError("SceneManager", "no scene with build index " + std::to_string(buildIndex));
    return false;
}

bool Runtime::LoadSceneNow(std::string_view name) {
    if (!LoadScene(name)) return false;
    // Does not wait for the end of the frame: once the new scene is built, the old one is freed
    // before this returns.
    SwitchScene();
    return active_ && active_->name() == name;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(std::string_view name) {
    if (!FindSceneEntry(name)) {
        LogError("SceneManager", "Scene '" + std::string(name) +
                                     "' couldn't be loaded because it has not been added to the scene list");
        return nullptr;
    }
    // Stricter than LoadScene: a pending load of either kind refuses this one, so the two kinds
    // are not pending together.
    if (pendingAsync_ || !pendingScene_.empty()) {
        LogWarning("SceneManager", "a scene load is already in progress; \"" + std::string(name) + "\" is refused");
        return nullptr;
    }
    pendingAsync_ = std::make_shared<AsyncOperation>();
    pendingAsync_->scene_ = std::string(name);
    pendingAsync_->framesLeft_ = asyncLoadFrames_;
    return pendingAsync_;
}

bool Runtime::BuildScene(const SceneEntry& entry, std::unique_ptr<Scene>& out) {
    // Set even when the build fails, so callers must go by the return value and not by this
    // pointer.
    out = std::make_unique<Scene>(entry.name, entry.buildIndex);
    out->path_ = entry.file;
    if (!builder_) {
        LogError("SceneManager", "no scene builder is installed; cannot load \"" + entry.name + "\"");
        return false;
    }
    std::string error;
    if (!builder_(entry, *out, error)) {
        LogError("SceneManager", "scene \"" + entry.name + "\" failed to load: " + error);
        return false;
    }
    return true;
}

void Runtime::SwitchScene() {
    std::string name;
    if (!pendingScene_.empty()) {
        name = std::move(pendingScene_);
        // A moved-from string may still hold text, and any text left here would count as a new
        // request.
        pendingScene_.clear();
    } else if (pendingAsync_) {
        AsyncOperation& op = *pendingAsync_;
        // One count per call. With asyncLoadFrames_ at 3, progress reads 0.3, 0.6 and 0.9, and the
        // third call goes on to switch if activation is allowed.
        if (op.framesLeft_ > 0) --op.framesLeft_;
        float target = asyncLoadFrames_ > 0 ? 0.9f * float(asyncLoadFrames_ - op.framesLeft_) / float(asyncLoadFrames_) : 0.9f;
        op.progress_ = std::min(0.9f, target);
        // A load that may not activate yet stays at 0.9 and is looked at again on the next call.
        if (op.framesLeft_ > 0 || !op.allowSceneActivation) return;
        op.progress_ = 0.9f;
        name = op.scene_;
    } else {
        return;
    }

    const SceneEntry* entry = FindSceneEntry(name);
    std::unique_ptr<Scene> next;
    // Build first, so a broken scene file leaves the current scene as it is. Nothing in the new
    // scene hears of it before the old scene is fully torn down.
    bool built = entry && BuildScene(*entry, next);
    // The operation ends as done even if the build failed, so code waiting for it is not left
    // hanging. It is let go before the callbacks below, which can then request another load.
    if (pendingAsync_) {
        pendingAsync_->done_ = true;
        pendingAsync_->progress_ = 1;
        pendingAsync_.reset();
    }
    if (!built) return;

    if (active_) TearDown(*active_);
    active_ = std::move(next);
    active_->loaded_ = true;
    // The new scene is already the active one here, so objects that these callbacks create without
    // a parent land in it.
    for (GameObject* root : active_->roots()) Awaken(*root);
    sceneStartPending_ = true;
    startingScene_ = active_.get();

    // Only kept objects are told here that a scene was loaded; the new scene's own components get
    // OnSceneStarted in the next Frame.
    for (const auto& o : persistent_->objects()) {
        for (const auto& c : o->components()) {
            Component* comp = c.get();
            if (comp->created_ && o->activeInHierarchy())
                SafeCall(*comp, "OnSceneLoaded", [comp] { comp->OnSceneLoaded(); });
        }
    }
    Observe(ObservationKind::Scene, "scene \"" + active_->name() + "\" loaded");
    sceneLoaded.Invoke(*active_);
}

void Runtime::TearDown(Scene& scene) {
    // Clears the flag on every way out of the function, an exception included.
    struct Flag {
        bool& f;
        explicit Flag(bool& b) : f(b) { f = true; }
        ~Flag() { f = false; }
    } tearing(tearingDown_);
    auto& objects = scene.objects_;
    // Disable, then destroy, in reverse creation order.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject* o = it->get();
        for (auto& c : o->components_)
            if (c->enableSent_) SendDisable(*c);
    }
    // A second pass over the whole scene, so that the first OnDestroy runs only after the enabled
    // components have had their OnDisable.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject* o = it->get();
        o->pendingDestroy_ = true;
        for (auto& c : o->components_) {
            Component* comp = c.get();
            // Components that never became active were not created, so they get no OnDestroy
            // either.
            if (comp->created_) SafeCall(*comp, "OnDestroy", [comp] { comp->OnDestroy(); });
        }
    }
    for (auto& o : objects)
        for (auto& c : o->components_) Bury(c.get());
    CompactLists();
    // A scene torn down before its first frame must not be left here, or Frame would walk freed
    // objects.
    if (startingScene_ == &scene) {
        startingScene_ = nullptr;
        sceneStartPending_ = false;
    }
    scene.loaded_ = false;
    // Objects are freed with the scene (or now, for the persistent scene).
    for (auto& o : objects) {
        // Links are cut before anything is freed, so that no object is left pointing at one that
        // went before it.
        o->parent_ = nullptr;
        o->children_.clear();
    }
    while (!objects.empty()) objects.pop_back();
}

std::vector<Scene*> Runtime::LoadedScenes() const {
    std::vector<Scene*> out;
    // The active scene comes first, so the searches below prefer its objects to kept ones of the
    // same name or tag.
    if (active_) out.push_back(active_.get());
    out.push_back(persistent_.get());
    return out;
}

GameObject* Runtime::Find(std::string_view nameOrPath) const {
    for (Scene* s : LoadedScenes())
        if (GameObject* o = s->Find(nameOrPath)) return o;
    return nullptr;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    for (Scene* s : LoadedScenes())
        if (GameObject* o = s->FindWithTag(tag)) return o;
    return nullptr;
}

std::vector<GameObject*> Runtime::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (Scene* s : LoadedScenes())
        for (GameObject* o : s->FindAllWithTag(tag)) out.push_back(o);
    return out;
}

// ---- Objects ------------------------------------------------------------------------------------

GameObject* Runtime::CreateObject(std::string name, GameObject* parent) {
    Scene* scene = parent ? parent->scene() : active_.get();
    // With no active scene one is made on the spot, so an object always has a scene to own it.
    if (!scene) scene = &CreateScene("Untitled");
    GameObject* o = scene->Adopt(std::make_unique<GameObject>(std::move(name)));
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    // Comes after linking, because an object's active state also depends on its parents.
    o->RefreshHierarchyActive();
    return o;
}

GameObject* Runtime::Instantiate(const GameObject& source, GameObject* parent) {
    if (parent && parent->IsChildOf(source)) {
        LogError("Instantiate", "cannot copy \"" + source.Path() + "\" into \"" + parent->Path() +
                                    "\", which lies inside it; nothing is copied");
        return nullptr;
    }
    Scene* scene = parent ? parent->scene() : active_.get();
    if (!scene) scene = &CreateScene("Untitled");

    // The source's subtree is listed before anything is made, so the copy never walks itself.
    struct Node {
        const GameObject* source;
        size_t parent;  // index into nodes, or NoParent
    };
    constexpr size_t NoParent = static_cast<size_t>(-1);
    std::vector<Node> nodes;
    std::vector<Node> stack{{&source, NoParent}};
    while (!stack.empty()) {  // depth first, siblings in order: the order a scene file creates
        Node n = stack.back();
        stack.pop_back();
        size_t index = nodes.size();
        nodes.push_back(n);
        const auto& children = n.source->children_;
        // Pushed last child first so that the first is popped next. A root with children A
        // (holding A1) and B is listed as root, A, A1, B, with parent indexes none, 0, 1, 0.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, index});
    }

    // Leads from each source object and component to its copy, for redirecting references once
    // everything exists.
    std::unordered_map<const HandleTarget*, HandleTarget*> remap;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;  // pre-order
    pairs.reserve(nodes.size());
    auto cloneOne = [&](const GameObject& src, GameObject* dstParent) {
        auto copy = std::make_unique<GameObject>(src.name());
        GameObject* dst = copy.get();
        dst->tag_ = src.tag_;
        dst->layer_ = src.layer_;
        dst->activeSelf_ = src.activeSelf_;
        dst->hidden_ = src.hidden_;
        dst->transform_.SetLocalPosition(src.transform_.localPosition());
        dst->transform_.SetLocalRotation(src.transform_.localRotation());
        dst->transform_.SetLocalScale(src.transform_.localScale());
        scene->Adopt(std::move(copy));
        dst->parent_ = dstParent;
        if (dstParent) dstParent->children_.push_back(dst);
        remap[&src] = dst;
        pairs.emplace_back(&src, dst);
        return dst;
    };
    // Build detached from the lifecycle: no notices until the whole copy is wired.
    bool wasLoaded = scene->loaded_;
    scene->loaded_ = false;
    std::vector<GameObject*> made;  // parents come before their children
    made.reserve(nodes.size());
    // A parent has a lower index than its children, so made[n.parent] is already filled when a
    // child needs it.
    for (const Node& n : nodes) made.push_back(cloneOne(*n.source, n.parent == NoParent ? parent : made[n.parent]));
    GameObject* root = made.front();
    // Only the root is renamed; descendants keep their names, so lookups by name below the root
    // work as in the source.
    root->name_ = source.name() + CloneSuffix;
    root->RefreshHierarchyActive();

    const TypeRegistry& registry = TypeRegistry::Get();
    std::vector<std::pair<const Component*, Component*>> comps;
    // All components are made before any field is copied, since a field may refer to a component
    // that comes later in the subtree.
    for (auto& [src, dst] : pairs) {
        for (const auto& c : src->components_) {
            const TypeInfo* info = registry.OfComponent(*c);
            if (!info || !info->createComponent) {
                LogError("Instantiate", "cannot copy component " + c->TypeName() + " of \"" + src->Path() +
                                            "\": its type is not registered");
                continue;
            }
            auto copy = info->createComponent();
            Component* raw = copy.get();
            raw->enabled_ = c->enabled_;
            dst->AttachComponent(std::move(copy));
            remap[c.get()] = raw;
            comps.emplace_back(c.get(), raw);
        }
    }
    CopyContext ctx;
    // A reference into the copied subtree is turned to the matching copy. One to anything outside
    // stays shared with the source, and null has no entry and stays null.
    ctx.remap = [&remap](HandleTarget* target) -> HandleTarget* {
        auto it = remap.find(target);
        return it == remap.end() ? target : it->second;
    };
    for (auto& [src, dst] : comps) {
        const TypeInfo* info = registry.OfComponent(*dst);
        for (const TypeInfo* t : info->Chain()) {
            if (!t->castComponent) continue;
            void* s = t->castComponent(const_cast<Component*>(src));
            void* d = t->castComponent(dst);
            if (!s || !d) continue;
            for (const FieldInfo& f : t->fields) f.copy(d, s, ctx);
        }
    }
    scene->loaded_ = wasLoaded;
    // The lifecycle begins only now, so OnCreate finds every field filled. Under an inactive
    // parent nothing runs until the copy is activated.
    if (wasLoaded && root->activeInHierarchy()) Awaken(*root);
    return root;
}

GameObject* Runtime::Instantiate(const GameObject& source, Vector3 position, Quaternion rotation, GameObject* parent) {
    GameObject* o = Instantiate(source, parent);
    if (!o) return nullptr;
    o->transform().SetPosition(position);
    o->transform().SetRotation(rotation);
    return o;
}

void Runtime::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    // An immediate destroy marks the object right away but frees it only in ProcessDestroys. A
    // delayed one stays unmarked until it is due.
    if (delaySeconds <= 0) object->pendingDestroy_ = true;
    destroys_.push_back({Ref<HandleTarget>(object), Time::time() + std::max(0.0f, delaySeconds)});
}

void Runtime::Destroy(Component* component, float delaySeconds) {
    if (!component) return;
    // Marks only this component; its object and the other components on it live on.
    if (delaySeconds <= 0) component->pendingDestroy_ = true;
    destroys_.push_back({Ref<HandleTarget>(component), Time::time() + std::max(0.0f, delaySeconds)});
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->root();
    if (root != object) LogWarning("DontDestroyOnLoad", "only root objects can be kept; keeping \"" + root->name() + "\"");
    Scene* from = root->scene();
    if (!from || from == persistent_.get()) return;
    std::vector<GameObject*> subtree;
    root->VisitSubtree(true, [&](const GameObject& o) {
        subtree.push_back(const_cast<GameObject*>(&o));
        return true;
    });
    // Objects are owned by their scene and not by their parent, so each one in the subtree has to
    // change owner. Parent and child links stay as they are.
    for (GameObject* o : subtree) persistent_->Adopt(from->Release(o));
}

void Runtime::MoveToActiveScene(GameObject* object) {
    if (!object || !active_) return;
    GameObject* root = object->root();
    Scene* from = root->scene();
    if (from == active_.get() || !from) return;
    std::vector<GameObject*> subtree;
    root->VisitSubtree(true, [&](const GameObject& o) {
        subtree.push_back(const_cast<GameObject*>(&o));
        return true;
    });
    // The same hand-over as in DontDestroyOnLoad, in the other direction; this function sends no
    // lifecycle callbacks.
    for (GameObject* o : subtree) active_->Adopt(from->Release(o));
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void Runtime::SafeCall(Component& c, const char* callback, const std::function<void()>& fn) {
    // An exception is logged and stops here, so the other components still get their callbacks.
    // The component must outlive the call, since its path goes into the message.
    try {
        fn();
    } catch (const std::exception& e) {
        LogException("Runtime", std::string(callback) + " of " + c.TypeName() + " on \"" + c.gameObject().Path() +
                                    "\" threw: " + e.what());
    } catch (...) {
        LogException("Runtime", std::string(callback) + " of " + c.TypeName() + " on \"" + c.gameObject().Path() +
                                    "\" threw an unknown exception");
    }
}

void Runtime::Create(Component& c) {
    if (c.created_) return;
    // Set before OnCreate, so a callback that toggles its own component or object does not create
    // it a second time.
    c.created_ = true;
    // Listed but not yet called: the gate keeps GateNotStarted until RunStarts clears it.
    EnterStages(c);
    SafeCall(c, "OnCreate", [&c] { c.OnCreate(); });
}

// ---- Stage lists --------------------------------------------------------------------------------

namespace {
// Sweep a list once this many of its entries are dead, and at least a quarter of them.
constexpr size_t MinDeadToSweep = 32;
}  // namespace

uint32_t Runtime::GateOf(const Component& c) {
    // Folds everything that decides on stage callbacks into one number, and only 0 lets them
    // through. A started, enabled component under an inactive parent gives GateInactive alone. The
    // stage lists hold a copy, so a change to any input here must be followed by SyncDispatch.
    if (c.buried_) return GateDead;
    uint32_t gate = 0;
    if (!c.started_) gate |= GateNotStarted;
    if (!c.enabled_) gate |= GateDisabled;
    if (!c.owner_ || !c.owner_->activeInHierarchy_) gate |= GateInactive;
    return gate;
}

void Runtime::EnterStages(Component& c) {
    if (dispatching_ > 0) {
        arrivals_.push_back(&c);  // the running stage's array must not move
        return;
    }
    const TypeInfo* info = TypeRegistry::Get().OfComponent(c);
    // A component of an unregistered type runs with priority 0.
    int32_t priority = info ? info->priority : 0;
    for (unsigned s = 0; s < Component::StageCount; ++s) InsertIntoStage(s, c, priority);
}

void Runtime::InsertIntoStage(unsigned stage, Component& c, int32_t priority) {
    auto& entries = stages_[stage].entries;
    StageEntry entry{&c, GateOf(c), priority};
    // Everything already listed was created earlier, so the new entry goes after every entry of its
    // priority or less; with no priorities in play that is the end.
    if (entries.empty() || entries.back().priority <= priority) {
        c.stageSlot_[stage] = static_cast<uint32_t>(entries.size());
        entries.push_back(entry);
        return;
    }
    // Finds the first entry of higher priority, so equal ones stay in creation order: a new 0
    // among -1, 0, 0, 5 goes in at index 3.
    auto it = std::upper_bound(entries.begin(), entries.end(), priority,
                               [](int32_t p, const StageEntry& e) { return p < e.priority; });
    size_t at = static_cast<size_t>(it - entries.begin());
    entries.insert(it, entry);
    // Everything from here on has moved, and the slots stored in the components must follow, or
    // SyncDispatch would write another component's gate. Dead entries have no component to update.
    for (size_t i = at; i < entries.size(); ++i)
        if (Component* moved = entries[i].component) moved->stageSlot_[stage] = static_cast<uint32_t>(i);
}

void Runtime::SyncDispatch(Component& c) {
    // RunStage sees only the cached gate, so a state change has no effect on the stages before
    // this runs. A component still waiting in arrivals_ has no slots and gets its gate on
    // insertion.
    uint32_t gate = GateOf(c);
    for (unsigned s = 0; s < Component::StageCount; ++s)
        if (uint32_t slot = c.stageSlot_[s]; slot != Component::NoStageSlot) stages_[s].entries[slot].gate = gate;
}

void Runtime::LeaveStage(Component& c, Component::DispatchStage stage) {
    uint32_t slot = c.stageSlot_[stage];
    if (slot == Component::NoStageSlot) return;
    StageList& list = stages_[stage];
    // Leaves a hole instead of erasing, because a running stage may be walking this array. The
    // hole keeps its priority, since insertion relies on the whole list being sorted.
    list.entries[slot] = StageEntry{nullptr, GateDead, list.entries[slot].priority};
    c.stageSlot_[stage] = Component::NoStageSlot;
    ++list.dead;
}

void Runtime::KillStageEntries(Component& c) {
    for (unsigned s = 0; s < Component::StageCount; ++s)
        if (c.stageSlot_[s] != Component::NoStageSlot) LeaveStage(c, static_cast<Component::DispatchStage>(s));
}

void Runtime::SweepStage(unsigned stage, bool always) {
    StageList& list = stages_[stage];
    auto& entries = list.entries;
    // A sweep walks the whole list, so it waits until enough is dead: 40 holes in 200 entries stay
    // (160 < 200), while 50 are swept.
    if (list.dead == 0 || (!always && (list.dead < MinDeadToSweep || list.dead * 4 < entries.size()))) return;
    size_t out = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].component) continue;
        if (out != i) {
            // Live entries move down in order, which keeps the list sorted, and each moved
            // component learns its new slot.
            entries[out] = entries[i];
            entries[out].component->stageSlot_[stage] = static_cast<uint32_t>(out);
        }
        ++out;
    }
    entries.resize(out);
    list.dead = 0;
}

void Runtime::SettleStages() {
    // A stage can run inside another one's callback; only when the outermost has ended may the
    // arrays move.
    if (dispatching_ > 0) return;
    for (unsigned s = 0; s < Component::StageCount; ++s) SweepStage(s, false);
    std::vector<Component*> arrived;
    // Buried arrivals are dropped by CompactLists before they are freed, so the pointers taken
    // here still lead to components.
    arrived.swap(arrivals_);
    for (Component* c : arrived)
        if (!c->buried_) EnterStages(*c);
}

void Runtime::SendEnable(Component& c) {
    // enableSent_ keeps the notices in pairs: a second OnEnable needs an OnDisable in between,
    // however often the state is toggled.
    if (c.enableSent_ || c.buried_) return;
    c.enableSent_ = true;
    SafeCall(c, "OnEnable", [&c] { c.OnEnable(); });
    // startQueued_ keeps a component that is disabled and enabled again before its start from
    // being queued twice.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStarts_.push_back(&c);
    }
}

void Runtime::SendDisable(Component& c) {
    if (!c.enableSent_) return;
    // Cleared before the call, so an OnDisable that disables its component again does not call
    // itself.
    c.enableSent_ = false;
    SafeCall(c, "OnDisable", [&c] { c.OnDisable(); });
}

void Runtime::Awaken(GameObject& root) {
    // Collect first: create/enable callbacks may change the hierarchy.
    std::vector<Ref<GameObject>> objects;
    root.VisitSubtree(false, [&](const GameObject& o) {
        objects.emplace_back(&o);
        return true;
    });
    for (const auto& ref : objects) {
        GameObject* o = ref.Get();
        // Checked again for each object, since callbacks on an earlier one may have destroyed or
        // deactivated it.
        if (!o || !o->activeInHierarchy()) continue;
        std::vector<Ref<Component>> comps;
        for (const auto& c : o->components_) comps.emplace_back(c.get());
        for (const auto& cref : comps) {
            Component* c = cref.Get();
            if (!c || c->buried_) continue;
            // Disabled components are created too; only OnEnable and the start depend on enabled_.
            Create(*c);
            if (c->enabled_ && o->activeInHierarchy()) SendEnable(*c);
        }
    }
}

void Runtime::OnComponentAttached(Component& c) {
    // On an inactive object nothing is sent yet; Awaken catches up when the object is activated.
    if (!c.owner_->activeInHierarchy()) return;
    Create(c);
    if (c.enabled_) SendEnable(c);
}

void Runtime::OnComponentEnabledChanged(Component& c) {
    if (!c.owner_->activeInHierarchy() || c.buried_) return;
    if (c.enabled_) {
        // Does nothing for a component that already exists, so it can stand before every enable.
        Create(c);
        SendEnable(c);
    } else {
        SendDisable(c);
    }
}

void Runtime::OnActivationChanged(GameObject& object, bool nowActive) {
    if (nowActive) {
        // Also right for repeated activation: Create skips what is already created, and only the
        // enable notices go out again.
        Awaken(object);
        return;
    }
    // Hierarchy order: the object, then its formerly active descendants.
    std::vector<GameObject*> subtree;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        subtree.push_back(o);
        // A child that is switched off itself was inactive already, so its whole branch has
        // nothing to take back.
        for (GameObject* c : o->children_)
            if (c->activeSelf_) collect(c);
    };
    collect(&object);
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            SendDisable(*c);
            // Deactivating an object ends its routines for good, while disabling a single
            // component leaves them running.
            StopAllRoutines(*c);
        }
    }
}

void Runtime::RunStarts() {
    // An OnStart may enable or create more components. Up to 8 passes let such chains finish in
    // the same frame, and whatever is left waits for the next.
    for (int pass = 0; pass < 8 && !pendingStarts_.empty(); ++pass) {
        std::vector<Component*> batch;
        // Callbacks append to pendingStarts_ while this batch is walked, so the batch must be a
        // separate list.
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            if (c->buried_ || c->started_) {
                c->startQueued_ = false;
                continue;
            }
            if (!c->isActiveAndEnabled()) {
                pendingStarts_.push_back(c);  // waits for its first enable
                continue;
            }
            // Opened to the stages before OnStart runs, so the component gets its stage callbacks
            // even if OnStart throws.
            c->started_ = true;
            c->startQueued_ = false;
            SyncDispatch(*c);
            SafeCall(*c, "OnStart", [c] { c->OnStart(); });
        }
        // What remains may only be waiting to be enabled, and more passes over that would change
        // nothing.
        bool anyReady = std::any_of(pendingStarts_.begin(), pendingStarts_.end(),
                                    [](Component* c) { return !c->buried_ && !c->started_ && c->isActiveAndEnabled(); });
        if (!anyReady) break;
    }
}

template <void (Component::*Callback)()>
void Runtime::RunStage(StageList& list) {
    // The array stays put for the whole stage (see EnterStages and SettleStages), so its address and
    // length stay in registers; only the gate is read again after each call, since a callback may
    // disable, deactivate or destroy anything. Nothing about a component is read before it is called.
    ++dispatching_;
    StageEntry* const entries = list.entries.data();
    const size_t count = list.entries.size();
    for (size_t i = 0; i < count; ++i) {
        // Zero means started, enabled, active and alive. Holes carry GateDead, so the null
        // component in them is not called.
        if (entries[i].gate != 0) continue;
        try {
            (entries[i].component->*Callback)();
        } catch (const std::exception& e) {
            ReportStageException(entries[i], e.what());
        } catch (...) {
            ReportStageException(entries[i], nullptr);
        }
    }
    // Lowered first, because SettleStages does nothing while a stage counts as running.
    --dispatching_;
    SettleStages();
}

void Runtime::ReportStageException(const StageEntry& entry, const char* what) {
    // A callback that loaded a scene before throwing has freed itself: name nothing then.
    std::string who = entry.component ? entry.component->TypeName() + " on \"" + entry.component->owner_->Path() + "\""
                                      : std::string("a destroyed component");
    LogException("Runtime", who + (what ? std::string(" threw: ") + what : std::string(" threw an unknown exception")));
}

// ---- Routines -----------------------------------------------------------------------------------

RoutineHandle Runtime::StartRoutine(Component& owner, Routine routine) {
    // The frame now belongs to this function, so each path from here must either store the handle
    // or destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.owner_ || !owner.owner_->activeInHierarchy() || owner.buried_) {
        LogError("Coroutine", "Coroutine couldn't be started because the game object '" +
                                  (owner.owner_ ? owner.owner_->Path() : std::string("?")) + "' is inactive!");
        h.destroy();
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = &owner;
    entry->handle = h;
    // Stays valid while the body starts further routines: routines_ may reallocate, but the
    // entries it points to do not move.
    RoutineEntry* e = entry.get();
    routines_.push_back(std::move(entry));
    uint64_t id = e->id;
    // The body runs at once, inside this call, up to its first real wait. The flag protects its
    // frame if it stops itself meanwhile.
    e->running = true;
    h.resume();
    e->running = false;
    // The first run counts as this frame's turn, so a routine that waits for the next frame right
    // away goes on one frame later and not in this one.
    e->lastFrame = Time::frameCount();
    // Only flagged and not erased, because this call may come from a routine that ResumeRoutines
    // is running.
    if (h.done() || e->stopped) {
        ReportRoutineError(*e);
        e->stopped = true;
    }
    return RoutineHandle{id};
}

void Runtime::ReportRoutineError(RoutineEntry& e) {
    // An exception that escapes the body is kept in its promise and does not come out of resume(),
    // so it is rethrown here to be logged.
    if (!e.handle.done() || !e.handle.promise().error) return;
    try {
        std::rethrow_exception(e.handle.promise().error);
    } catch (const std::exception& ex) {
        LogException("Coroutine", "routine of " + e.owner->TypeName() + " on \"" + e.owner->gameObject().Path() +
                                      "\" threw: " + ex.what());
    } catch (...) {
        LogException("Coroutine", "routine threw an unknown exception");
    }
}

void Runtime::DestroyStoppedRoutines() {
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) {
        // A routine that stopped itself but is still on the stack is left for a later call.
        if (!e->stopped || e->running) return false;
        // Also runs the destructors of the routine's locals at the point where it was suspended.
        e->handle.destroy();
        return true;
    });
}

void Runtime::StopRoutine(RoutineHandle handle) {
    // Ids count up and Reset does not restart them, so an old handle cannot stop a newer routine;
    // an unknown id matches nothing.
    for (auto& e : routines_)
        if (e->id == handle.id) e->stopped = true;
}

void Runtime::StopAllRoutines(const Component& owner) {
    for (auto& e : routines_)
        if (e->owner == &owner) e->stopped = true;
}

bool Runtime::RoutineReady(RoutineEntry& e, RoutineWait::Kind phase) {
    const RoutineWait& w = e.handle.promise().wait;
    using K = RoutineWait::Kind;
    // Stands before the once-per-frame test because one frame can hold several fixed steps.
    // lastFixedStep allows one resume in each.
    if (w.kind == K::FixedStep) return phase == K::FixedStep && e.lastFixedStep != fixedStepCount;
    if (phase == K::FixedStep) return false;
    // Also ahead of that test, so a routine resumed earlier in a frame can still wait for the end
    // of the same frame.
    if (w.kind == K::EndOfFrame) return phase == K::EndOfFrame;
    if (e.lastFrame == Time::frameCount()) return false;  // at most once per frame
    switch (w.kind) {
        case K::NextFrame: return phase == K::NextFrame;
        // A wait of 0.5 begun at time 2.0 ends on the first frame whose time has reached 2.5. The
        // overshoot is not credited to the routine's next wait.
        case K::ScaledSeconds: return phase == K::NextFrame && Time::time() - w.begin + TimeEpsilon >= w.duration;
        case K::RealSeconds: return phase == K::NextFrame && Time::unscaledTime() - w.begin + TimeEpsilon >= w.duration;
        // An empty predicate is never ready, so such a routine stays suspended until it is
        // stopped.
        case K::Until: return phase == K::NextFrame && w.predicate && w.predicate();
        case K::EndOfFrame: return phase == K::EndOfFrame;
        case K::Routine: {
            if (phase != K::NextFrame) return false;
            // The awaited routine has ended once no unstopped entry bears its id, whether it was
            // flagged a moment ago or erased frames earlier.
            for (auto& other : routines_)
                if (other->id == w.routine && !other->stopped) return false;
            return true;
        }
        case K::FixedStep: return false;
    }
    return false;
}

void Runtime::ResumeRoutines(RoutineWait::Kind phase) {
    // Routines started during the loop land behind this count. They have already run up to their
    // first wait and are looked at in a later phase.
    size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->stopped || e->running || e->handle.done()) continue;
        bool ready = false;
        try {
            ready = RoutineReady(*e, phase);
        } catch (const std::exception& ex) {
            LogException("Coroutine", std::string("wait predicate threw: ") + ex.what());
            // Ended for good, so the faulty predicate is not tried again on later frames.
            e->stopped = true;
            continue;
        }
        if (!ready) continue;
        e->running = true;
        e->handle.resume();
        e->running = false;
        e->lastFrame = Time::frameCount();
        if (phase == RoutineWait::Kind::FixedStep) e->lastFixedStep = fixedStepCount;
        if (e->handle.done()) {
            ReportRoutineError(*e);
            e->stopped = true;
        }
    }
    // Erasing waits until the loop is done, since it would shift the indexes the loop uses.
    DestroyStoppedRoutines();
}

// ---- Delayed calls ------------------------------------------------------------------------------

void Runtime::ScheduleInvoke(Component& owner, std::string method, float delay, float repeat) {
    InvokeEntry e;
    e.owner = Ref<Component>(&owner);
    e.ownerRaw = &owner;
    e.method = std::move(method);
    // A negative delay counts as none, and the call then goes out at the next RunInvokes.
    e.due = Time::time() + std::max(0.0f, delay);
    e.repeat = repeat;
    e.seq = ++invokeSeq;
    invokes_.push_back(std::move(e));
}

void Runtime::CancelInvoke(const Component& owner, std::string_view method) {
    // An empty method name cancels all of the owner's calls. Entries are only flagged, because
    // RunInvokes may be using indexes into this list.
    for (auto& e : invokes_)
        if (e.ownerRaw == &owner && (method.empty() || e.method == method)) e.cancelled = true;
}

bool Runtime::IsInvoking(const Component& owner, std::string_view method) const {
    for (const auto& e : invokes_)
        if (!e.cancelled && e.ownerRaw == &owner && (method.empty() || e.method == method) && e.owner.IsValid()) return true;
    return false;
}

void Runtime::RunInvokes() {
    std::vector<size_t> due;
    for (size_t i = 0; i < invokes_.size(); ++i) {
        const auto& e = invokes_[i];
        if (!e.cancelled && Time::time() + TimeEpsilon >= e.due) due.push_back(i);
    }
    // Orders by due time, then by order of scheduling. If one long frame passes both 1.2 and 1.4,
    // the call due at 1.2 goes first even if it was scheduled later.
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        if (invokes_[a].due != invokes_[b].due) return invokes_[a].due < invokes_[b].due;
        return invokes_[a].seq < invokes_[b].seq;
    });
    // Entries may be added during the calls: copy what we need first.
    struct Call {
        size_t index;
        Ref<Component> owner;
        std::string method;
    };
    std::vector<Call> calls;
    for (size_t i : due) calls.push_back({i, invokes_[i].owner, invokes_[i].method});
    for (const Call& call : calls) {
        // The index holds because scheduling appends and cancelling only flags. The reference is
        // fetched anew for every call, since an append can move the entries.
        InvokeEntry& e = invokes_[call.index];
        if (e.cancelled) continue;
        if (e.repeat > 0) {
            // Counted from the due time and not from now, so the rhythm does not drift: due at 1.0
            // with a repeat of 0.5 and run at 1.1, it is next due at 1.5. A backlog is worked off
            // one call per RunInvokes.
            e.due += e.repeat;
        } else {
            // Marked before the call, so the method no longer counts as scheduled while it runs
            // and can schedule itself again.
            e.cancelled = true;
        }
        Component* c = call.owner.Get();
        if (!c) continue;
        if (!TypeRegistry::Get().HasMethod(*c, call.method)) {
            LogErrorRateLimited("invoke:" + c->TypeName() + "." + call.method, "Runtime",
                                "Trying to Invoke method: " + c->TypeName() + "." + call.method + " couldn't be called.");
            continue;
        }
        SafeCall(*c, "Invoke", [&] { TypeRegistry::Get().Call(*c, call.method); });
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled || !e.owner.IsValid(); });
}

// ---- Destruction --------------------------------------------------------------------------------

void Runtime::CollectDestroy(GameObject* object, std::vector<GameObject*>& objects) {
    for (GameObject* child : object->children_) CollectDestroy(child, objects);
    objects.push_back(object);  // children before parents
}

void Runtime::Bury(Component* c) {
    if (c->buried_) return;
    // Cuts every tie from the runtime to the component without freeing it, and a second call does
    // nothing. The empty name in the next line cancels all its delayed calls.
    StopAllRoutines(*c);
    CancelInvoke(*c, {});
    c->buried_ = true;
    c->pendingDestroy_ = true;
    KillStageEntries(*c);
}

void Runtime::CompactLists() {
    auto buried = [](Component* c) { return c->buried_; };
    // Must come after Bury and before the memory is freed: these lists hold raw pointers, and the
    // test reads the component itself.
    std::erase_if(pendingStarts_, buried);
    std::erase_if(arrivals_, buried);
    SettleStages();
    // Stopped routines of buried components are destroyed now, while their owners still exist.
    DestroyStoppedRoutines();
}

void Runtime::ProcessDestroys() {
    // An OnDestroy can queue more destroys, which the next pass takes up. The limit of 16 keeps an
    // endless chain from hanging the frame; the rest waits for a later call.
    for (int pass = 0; pass < 16 && !destroys_.empty(); ++pass) {
        std::vector<GameObject*> objects;
        std::vector<Component*> components;
        // Drops repeated requests for one target and also serves the ancestor test below.
        std::unordered_set<const void*> seen;
        std::vector<DelayedDestroy> later;
        for (auto& d : destroys_) {
            HandleTarget* t = d.target.Get();
            if (!t) continue;
            if (Time::time() + TimeEpsilon < d.due) {
                later.push_back(d);
                continue;
            }
            if (auto* o = dynamic_cast<GameObject*>(t)) {
                if (seen.insert(o).second) objects.push_back(o);
            } else if (auto* c = dynamic_cast<Component*>(t)) {
                if (seen.insert(c).second) components.push_back(c);
            }
        }
        // Replaced before any callback runs, so that destroys requested by OnDestroy are added to
        // the new list and not lost.
        destroys_ = std::move(later);
        if (objects.empty() && components.empty()) break;

        // Whole subtrees, children before parents; skip objects under another doomed object.
        std::vector<GameObject*> doomed;
        std::unordered_set<GameObject*> doomedSet;
        for (GameObject* o : objects) {
            bool underOther = false;
            // If a parent and its child were both queued, the child is skipped here, because the
            // parent's subtree already contains it.
            for (GameObject* p = o->parent_; p; p = p->parent_)
                if (seen.count(p)) underOther = true;
            if (underOther) continue;
            std::vector<GameObject*> subtree;
            CollectDestroy(o, subtree);
            for (GameObject* s : subtree)
                if (doomedSet.insert(s).second) doomed.push_back(s);
        }
        for (GameObject* o : doomed) {
            o->pendingDestroy_ = true;
            // Three loops for each object: all its components are disabled before the first
            // OnDestroy, and all have had OnDestroy before the first is buried, so they can still
            // use one another.
            for (auto& c : o->components_) SendDisable(*c);
            for (auto& c : o->components_) {
                Component* comp = c.get();
                if (comp->created_ && !comp->buried_) SafeCall(*comp, "OnDestroy", [comp] { comp->OnDestroy(); });
            }
            for (auto& c : o->components_) Bury(c.get());
        }
        std::vector<std::unique_ptr<Component>> freedComponents;
        for (Component* c : components) {
            // Already dealt with together with its object.
            if (c->buried_ || doomedSet.count(c->owner_)) continue;
            SendDisable(*c);
            if (c->created_) SafeCall(*c, "OnDestroy", [c] { c->OnDestroy(); });
            Bury(c);
        }
        CompactLists();
        for (Component* c : components) {
            // Components of doomed objects are freed along with them. The owner can still be read
            // here because nothing has been freed in this pass yet.
            if (doomedSet.count(c->owner_)) continue;
            auto& list = c->owner_->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                // Moved out before the erase, so the destructor does not run while the owner's
                // list is being changed.
                freedComponents.push_back(std::move(*it));
                list.erase(it);
            }
        }
        // Roots of the doomed subtrees leave their parents; then everything is freed.
        std::vector<std::unique_ptr<GameObject>> freed;
        for (GameObject* o : doomed) {
            // Only the top of a doomed subtree has a parent that lives on, and only that parent's
            // child list needs mending.
            if (o->parent_ && !doomedSet.count(o->parent_)) o->parent_->DetachChild(o);
            if (Scene* s = o->scene_) {
                auto owned = s->Release(o);
                if (owned) freed.push_back(std::move(owned));
            }
        }
        for (auto& o : freed) {
            // All links are cut before the first object goes, as in TearDown.
            o->parent_ = nullptr;
            o->children_.clear();
        }
        freed.clear();
        freedComponents.clear();
    }
}

// ---- Frame --------------------------------------------------------------------------------------

int Runtime::AddHook(Stage stage, std::function<void()> hook) {
    int token = nextHookToken_++;
    hooks_.push_back({token, stage, std::move(hook)});
    return token;
}

void Runtime::RemoveHook(int token) {
    std::erase_if(hooks_, [token](const HookEntry& h) { return h.token == token; });
}

void Runtime::RunHooks(Stage stage) {
    // Copy: a hook may add or remove hooks.
    std::vector<std::function<void()>> run;
    // Hooks run in the order they were added. One that is removed by an earlier hook still runs
    // this time, from its copy.
    for (const auto& h : hooks_)
        if (h.stage == stage) run.push_back(h.fn);
    for (auto& fn : run) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogException("Runtime", std::string("engine hook threw: ") + e.what());
        }
    }
}

void Runtime::SetDeterministicWorkers(bool on) {
    deterministicWorkers_ = on;
    MainThread().SetFrameBoundaries(on);
}

void Runtime::Frame(float unscaledDelta) {
    // A prelude that returns true takes the place of the whole frame: no clock moves and nothing
    // below runs.
    if (framePrelude_ && framePrelude_(unscaledDelta)) return;
    if (deterministicWorkers_) {
        Workers().WaitIdle();
        MainThread().BeginFrame();
    }
    float unscaled = std::max(0.0f, unscaledDelta);
    // The cap applies before scaling and only to scaled time, which limits the fixed steps a long
    // frame can cause. With a maximum of 0.1 and a scale of 2, a frame of 0.5 s gives 0.2 scaled
    // and 0.5 unscaled.
    float scaled = std::min(unscaled, Time::maximumDeltaTime_) * Time::timeScale_;
    ++Time::frameCount_;
    Time::deltaTime_ = scaled;
    Time::unscaledDeltaTime_ = unscaled;
    // A running mean of 80% old and 20% new, set directly by the first frame: 0.010 followed by a
    // frame of 0.020 gives 0.012.
    Time::smoothDeltaTime_ = Time::frameCount_ == 1 ? scaled : Time::smoothDeltaTime_ * 0.8f + scaled * 0.2f;
    Time::time_ += scaled;
    Time::unscaledTime_ += unscaled;
    Time::realtime_ += unscaled;

    // 1. Input
    RunHooks(Stage::Input);
    // Runs ahead of the stages, so components enabled since the last frame get OnStart before
    // their first stage callback, and before OnSceneStarted.
    RunStarts();
    if (sceneStartPending_ && startingScene_) {
        sceneStartPending_ = false;
        std::vector<Ref<Component>> comps;
        for (const auto& o : startingScene_->objects())
            if (o->activeInHierarchy())
                for (const auto& c : o->components()) comps.emplace_back(c.get());
        for (const auto& ref : comps)
            if (Component* c = ref.Get(); c && c->created_ && !c->buried_)
                SafeCall(*c, "OnSceneStarted", [c] { c->OnSceneStarted(); });
        startingScene_ = nullptr;
    }

    // 2. Fixed steps from an accumulator of scaled time.
    fixedAccumulator_ += scaled;
    // With a step of 0.02 and an empty accumulator, a scaled 0.05 runs two steps and carries 0.01
    // over. A short frame may run none.
    while (fixedAccumulator_ + TimeEpsilon >= Time::fixedDeltaTime_) {
        fixedAccumulator_ -= Time::fixedDeltaTime_;
        // Raised before the callbacks, so routines that ran in the previous step are ready again
        // in this one.
        ++fixedStepCount;
        Time::inFixedStep_ = true;
        RunStage<&Component::OnFixedStep>(stages_[Component::StageFixed]);
        RunHooks(Stage::Physics);
        ResumeRoutines(RoutineWait::Kind::FixedStep);
        Time::inFixedStep_ = false;
    }

    // 3. Frame callbacks
    RunStage<&Component::OnFrame>(stages_[Component::StageFrame]);

    // 4. Resumption
    MainThread().DrainReady();
    DeliverWorkerLogs();
    // Comes before the routines, so a flag set by a delayed call can end a WaitUntil in the same
    // frame.
    RunInvokes();
    ResumeRoutines(RoutineWait::Kind::NextFrame);
    RunHooks(Stage::Resume);

    // 5. Animation
    RunHooks(Stage::Animation);

    // 6. After-frame
    RunStage<&Component::OnAfterFrame>(stages_[Component::StageAfter]);
    RunHooks(Stage::AfterFrame);

    // 7. End of frame
    ResumeRoutines(RoutineWait::Kind::EndOfFrame);
    RunHooks(Stage::EndOfFrame);

    // 8. Deferred destruction, then a requested scene switch.
    ProcessDestroys();
    // Stands outside every stage loop of this frame, so the old scene's components are not freed
    // in the middle of their own callbacks.
    SwitchScene();
}

// ---- Application lifecycle ----------------------------------------------------------------------

void Runtime::NotifyAll(const char* callback, const std::function<void(Component&)>& fn) {
    // Collect first: a callback may create or destroy components.
    std::vector<Ref<Component>> comps;
    for (Scene* s : LoadedScenes())
        for (const auto& o : s->objects())
            for (const auto& c : o->components()) comps.emplace_back(c.get());
    // Each handle is resolved just before its call, which skips components freed by an earlier
    // callback. Disabled components are told too, as long as they were created.
    for (const auto& ref : comps)
        if (Component* c = ref.Get(); c && c->created_ && !c->buried_) SafeCall(*c, callback, [&] { fn(*c); });
}

void Runtime::SetPaused(bool paused) {
    // Set before the notices go out, so a callback that asks sees the new state. Frame itself does
    // not read it.
    paused_ = paused;
    NotifyAll("OnPause", [paused](Component& c) { c.OnPause(paused); });
}

void Runtime::SetFocus(bool focused) {
    NotifyAll("OnFocus", [focused](Component& c) { c.OnFocus(focused); });
}

void Runtime::Quit() {
    // Records the request and tells the components, but frees nothing; the scenes stay until
    // Reset.
    quitRequested_ = true;
    NotifyAll("OnQuit", [](Component& c) { c.OnQuit(); });
}

void Runtime::Reset() {
    // The scenes go first, because burying their components still needs the routine, call and
    // stage lists cleared below.
    if (active_) TearDown(*active_);
    active_.reset();
    TearDown(*persistent_);
    // TearDown marked the scene as not loaded, but this one is used again.
    persistent_->loaded_ = true;
    // Coroutine handles do not own their frames, so clearing the list alone would leak what is
    // left.
    for (auto& e : routines_) e->handle.destroy();
    routines_.clear();
    invokes_.clear();
    destroys_.clear();
    // Every component is gone, so every entry is dead.
    if (dispatching_ == 0)
        for (auto& list : stages_) list = StageList{};
    arrivals_.clear();
    pendingStarts_.clear();
    pendingScene_.clear();
    pendingAsync_.reset();
    sceneStartPending_ = false;
    startingScene_ = nullptr;
    fixedAccumulator_ = 0;
    quitRequested_ = false;
    paused_ = false;
    sceneLoaded.Clear();
    // Hooks, the scene list, the builder and the id counters are left alone, so scenes can be
    // loaded again without setting the runtime up anew.
    Time::Reset();
}

}  // namespace engine
