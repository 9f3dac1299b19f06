/*
 * Turns scene and template JSON into live objects in two passes. BuildObject first creates objects
 * and components and queues field values and "parent" links; ApplyFields then resolves them, when
 * every id of the file is known. Each template gets a builder of its own, whose fields are applied
 * before the surrounding file's overrides, so the outer file wins. Most mistakes are collected in
 * a shared LoadReport and skip just the faulty part. Parsed templates stay in a process-wide cache
 * until ClearCache.
 */
#include "Engine/Core/SceneLoader.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Log.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <unordered_map>

namespace engine {

namespace {
// Field values that wait for ApplyFields. The JSON is borrowed, not copied, so the document it
// points into must outlive that call.
struct PendingFields {
    Component* component;
    const JsonValue* fields;
    std::string objectPath;
};

// An id or other whole number of the file, read without wrapping: false for any other value.
bool ReadInt64(const JsonValue& j, int64_t& out) {
    if (!j.is_number_integer()) return false;
    // The JSON library counts unsigned values as integers too, and reading one above the signed
    // maximum would wrap to a negative id. 9223372036854775808 is refused here, one less is
    // accepted, and 1.0 has already failed as a floating-point number.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return false;
    out = j.get<int64_t>();
    return true;
}
}  // namespace

// One file's worth of building: scene files and template files each get their own id space.
class SceneBuild {
public:
    // `templates`: the template files being built around this one, outermost first.
    SceneBuild(Scene& scene, std::string file, LoadReport& report, std::vector<std::string> templates = {})
        : scene_(scene), file_(std::move(file)), report_(report), templates_(std::move(templates)) {}

    // Returns null only when the entry itself cannot be built. A bad member or child is reported
    // and left out, and the object is still returned.
    GameObject* BuildObject(const JsonValue& j, GameObject* parent, int depth);
    // Call once after the last BuildObject of the file: until then ids may be incomplete and the
    // queued values have not reached their components.
    void ApplyFields();
    // Ids of this file only. A template instance's own "id" maps to the root of its copy, so the
    // outer file can refer to that root but not to ids inside the template.
    std::unordered_map<int64_t, GameObject*> ids;

private:
    void Error(const std::string& objectPath, const std::string& message) {
        if (report_.errors.Full()) return report_.errors.Count();
        report_.errors.Add(file_ + (objectPath.empty() ? "" : ", object \"" + objectPath + "\"") + ": " + message);
    }
    // An optional member of one kind; one of another kind is an error and reads as absent.
    bool ReadString(const JsonValue& j, const char* member, std::string& out, const std::string& path) {
        auto it = j.find(member);
        if (it == j.end()) return false;
        if (!it->is_string()) {
            Error(path, std::string("\"") + member + "\" must be a string");
            return false;
        }
        // The output is written only on success, so a caller's default or a template's value
        // survives an absent or wrong member.
        out = it->get<std::string>();
        return true;
    }
    bool ReadBool(const JsonValue& j, const char* member, bool& out, const std::string& path) {
        auto it = j.find(member);
        if (it == j.end()) return false;
        if (!it->is_boolean()) {
            Error(path, std::string("\"") + member + "\" must be a boolean");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    bool ReadPose(const JsonValue& j, GameObject& o, const std::string& path);
    void ApplyOverrides(const JsonValue& overrides, GameObject& root, const std::string& path);

    Scene& scene_;
    std::string file_;
    LoadReport& report_;
    std::vector<PendingFields> pending_;
    // Each child with the object id that its "parent" names, held back because that object may
    // come later in the file.
    std::vector<std::pair<GameObject*, int64_t>> parentLinks_;
    // Held by pointer, so growth of this list does not move a document that a pending entry points
    // to.
    std::vector<std::unique_ptr<JsonValue>> keep_;  // override documents outlive their parse
    std::vector<std::string> templates_;
};

static std::map<std::string, JsonValue>& TemplateCache() {
    static std::map<std::string, JsonValue> cache;
    return cache;
}

// Returns a pointer into the cache. Map nodes do not move, so it stays valid while nested
// templates are added, until the cache is cleared. Failures are not cached, so the next request
// reads the file again.
static const JsonValue* LoadTemplate(const std::string& path, std::string& error) {
    auto& cache = TemplateCache();
    if (auto it = cache.find(path); it != cache.end()) return &it->second;
    auto doc = Assets::ReadJson(path, error);
    if (!doc) return nullptr;
    // A template is one object, either bare or as the only entry of "objects".
    const JsonValue* root = &*doc;
    if (doc->is_object() && doc->contains("objects")) {
        const JsonValue& objects = (*doc)["objects"];
        if (!objects.is_array() || objects.size() != 1) {
            error = "template \"" + path + "\" must hold exactly one root object";
            return nullptr;
        }
        root = &objects[0];
    }
    if (!root->is_object()) {
        error = "template \"" + path + "\" is not an object";
        return nullptr;
    }
    // The root is copied because the parsed document is local to this call. The key is the path as
    // written, so two spellings of one file make two entries.
    return &cache.emplace(path, *root).first->second;
}

// Members that are absent leave the transform untouched, which lets a template instance override
// its position and keep the template's rotation and scale. A member that fails to read is reported
// and the others still apply.
bool SceneBuild::ReadPose(const JsonValue& j, GameObject& o, const std::string& path) {
    LoadContext ctx;
    ctx.file = file_;
    ctx.objectPath = path;
    bool ok = true;
    if (auto it = j.find("position"); it != j.end()) {
        Vector3 p;
        ctx.field = "position";
        if (FieldCodec<Vector3>::Read(p, *it, ctx)) o.transform().SetLocalPosition(p); else ok = false;
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        ctx.field = "rotation";
        Quaternion q;
        // Three numbers are Euler angles; every other form goes to the quaternion reader, which
        // reports what it cannot use.
        if (it->is_array() && it->size() == 3) {
            Vector3 e;
            if (FieldCodec<Vector3>::Read(e, *it, ctx)) o.transform().SetLocalRotation(Quaternion::Euler(e)); else ok = false;
        } else if (FieldCodec<Quaternion>::Read(q, *it, ctx)) {
            o.transform().SetLocalRotation(q);
        } else {
            ok = false;
        }
    }
    if (auto it = j.find("scale"); it != j.end()) {
        Vector3 s;
        ctx.field = "scale";
        if (FieldCodec<Vector3>::Read(s, *it, ctx)) o.transform().SetLocalScale(s); else ok = false;
    }
    report_.errors.Append(ctx.errors);
    return ok;
}

GameObject* SceneBuild::BuildObject(const JsonValue& j, GameObject* parent, int depth) {
    // Bounds the recursion. Top-level entries start at depth 0, each "children" level adds one,
    // and so does stepping from a template entry into the template's body.
    if (depth > 64) {
        Error(parent ? parent->Path() : "", "objects are nested too deeply");
        return nullptr;
    }
    if (!j.is_object()) {
        Error(parent ? parent->Path() : "", "an object entry must be a JSON object");
        return nullptr;
    }

    GameObject* o = nullptr;
    if (auto tpl = j.find("$template"); tpl != j.end()) {
        if (!tpl->is_string()) {
            Error(parent ? parent->Path() : "", "\"$template\" must be a path");
            return nullptr;
        }
        const std::string templatePath = tpl->get<std::string>();
        // The chain is compared by resolved file, so a template that reaches itself under another
        // spelling of its path is still caught.
        const std::string templateFile = Assets::Resolve(templatePath).value_or("").generic_string();
        // A template inside itself would build copies of copies until memory runs out.
        if (std::find(templates_.begin(), templates_.end(), templateFile) != templates_.end()) {
            Error(parent ? parent->Path() : "", "template \"" + templatePath + "\" contains itself");
            return nullptr;
        }
        std::string error;
        const JsonValue* body = LoadTemplate(templatePath, error);
        if (!body) {
            Error(parent ? parent->Path() : "", error);
            return nullptr;
        }
        // The template's inner references use the template's own ids.
        std::vector<std::string> chain = templates_;
        // Only the builder for this template gets the longer chain. Siblings may use the same
        // template again; only nesting is refused: A holding B holding A stops at the second A.
        chain.push_back(templateFile);
        SceneBuild inner(scene_, templateFile, report_, std::move(chain));
        // The body takes this entry's place, so its root is linked straight to the entry's parent.
        o = inner.BuildObject(*body, parent, depth + 1);
        if (!o) return nullptr;
        // Must run before the instance's overrides are applied, or the template's own values would
        // overwrite them. It also has to happen here because the inner builder and its ids end
        // with this block.
        inner.ApplyFields();
        std::string name;
        // From here the instance entry adjusts the finished copy. Besides "id" and "parent" below,
        // it can set the name, active flag, pose and overrides; other members, such as "tag" or
        // "components", are not read on a template entry.
        if (ReadString(j, "name", name, o->Path())) o->SetName(name);
        bool active = true;
        if (ReadBool(j, "active", active, o->Path())) o->activeSelf_ = active;
        ReadPose(j, *o, o->Path());
        if (auto ov = j.find("overrides"); ov != j.end()) ApplyOverrides(*ov, *o, o->Path());
    } else {
        auto owned = std::make_unique<GameObject>("GameObject");
        // The scene owns the object before anything else is read, so later errors leave a partly
        // filled object in the scene and not a dangling pointer in the parent's child list.
        o = scene_.Adopt(std::move(owned));
        if (parent) {
            o->parent_ = parent;
            parent->children_.push_back(o);
        }
        std::string name;
        if (ReadString(j, "name", name, o->Path())) o->SetName(name);
        // Taken after the name is set, so messages show the final name. A "parent" link is not in
        // it yet, which is why ApplyFields asks for the path again.
        std::string path = o->Path();
        std::string tag;
        if (ReadString(j, "tag", tag, path)) o->SetTag(tag);
        if (auto it = j.find("layer"); it != j.end()) {
            int64_t layer = -1;
            if (it->is_number_integer()) {
                // The range is checked on the 64-bit value before narrowing, so a huge number
                // cannot turn into a valid layer. On an error the object keeps the layer it was
                // created with.
                if (!ReadInt64(*it, layer) || layer < 0 || layer > 31) Error(path, "\"layer\" must be 0 to 31");
                else o->SetLayer(static_cast<int>(layer));
            } else if (it->is_string()) {
                int named = Layers::NameToLayer(it->get<std::string>());
                if (named < 0) Error(path, "unknown layer \"" + it->get<std::string>() + "\"");
                else o->SetLayer(named);
            } else {
                Error(path, "\"layer\" must be a number or a layer name");
            }
        }
        bool flag = false;
        // Written to the field directly, without going through activation. The hierarchy state is
        // worked out later, by RefreshHierarchyActive on the finished tree.
        if (ReadBool(j, "active", flag, path)) o->activeSelf_ = flag;
        if (ReadBool(j, "hidden", flag, path)) o->SetHidden(flag);
        ReadPose(j, *o, path);

        if (auto comps = j.find("components"); comps != j.end()) {
            if (!comps->is_array()) {
                Error(path, "\"components\" must be a list");
            } else {
                for (const JsonValue& cj : *comps) {
                    auto typeIt = cj.is_object() ? cj.find("type") : cj.end();
                    if (!cj.is_object() || typeIt == cj.end() || !typeIt->is_string()) {
                        Error(path, "a component entry needs a \"type\"");
                        continue;
                    }
                    std::string type = typeIt->get<std::string>();
                    const TypeInfo* info = TypeRegistry::Get().Find(type);
                    if (!info || !info->createComponent) {
                        Error(path, "unknown component type \"" + type + "\"");
                        continue;
                    }
                    auto c = info->createComponent();
                    Component* raw = c.get();
                    if (auto en = cj.find("enabled"); en != cj.end()) {
                        // Set before attaching, so that attaching already sees the component's
                        // enabled state from the file.
                        if (en->is_boolean()) raw->enabled_ = en->get<bool>();
                        else Error(path, "\"enabled\" of " + type + " must be a boolean");
                    }
                    o->AttachComponent(std::move(c));
                    // Only queued: a field may refer to an object that has not been built yet.
                    if (auto fields = cj.find("fields"); fields != cj.end()) pending_.push_back({raw, &*fields, path});
                }
            }
        }
        if (auto children = j.find("children"); children != j.end()) {
            if (!children->is_array()) {
                Error(path, "\"children\" must be a list");
            } else {
                for (const JsonValue& child : *children) BuildObject(child, o, depth + 1);
            }
        }
    }

    // Children were built above, so their ids are registered first. If a parent and its child both
    // say id 5, the child keeps it and the parent gets the duplicate error; references to 5 then
    // reach the child.
    if (auto id = j.find("id"); id != j.end()) {
        int64_t value = 0;
        if (!ReadInt64(*id, value)) {
            Error(o->Path(), "\"id\" must be an integer");
        } else if (!ids.emplace(value, o).second) {
            Error(o->Path(), "duplicate id " + std::to_string(value));
        }
    }
    if (auto p = j.find("parent"); p != j.end() && !p->is_null()) {
        int64_t value = 0;
        if (!ReadInt64(*p, value)) Error(o->Path(), "\"parent\" must be an object id");
        else if (parent) Error(o->Path(), "an object nested under \"children\" cannot name a \"parent\"");
        else parentLinks_.emplace_back(o, value);
    }
    return o;
}

void SceneBuild::ApplyOverrides(const JsonValue& overrides, GameObject& root, const std::string& path) {
    if (!overrides.is_array()) {
        Error(path, "\"overrides\" must be a list");
        return;
    }
    for (const JsonValue& ov : overrides) {
        auto typeIt = ov.is_object() ? ov.find("type") : ov.end();
        if (!ov.is_object() || typeIt == ov.end() || !typeIt->is_string()) {
            Error(path, "an override needs a component \"type\"");
            continue;
        }
        const std::string type = typeIt->get<std::string>();
        std::string rel;
        // Checked before ReadString, which would report the wrong kind but leave the path empty,
        // and an empty path means the template's root. The override would then land on the wrong
        // object.
        if (auto p = ov.find("path"); p != ov.end() && !p->is_string()) {
            Error(path, "the \"path\" of an override of " + type + " must be a string");
            continue;
        }
        ReadString(ov, "path", rel, path);
        GameObject* target = rel.empty() ? &root : root.Find(rel);
        if (!target) {
            Error(path, "override path \"" + rel + "\" not found in the template");
            continue;
        }
        const TypeInfo* info = TypeRegistry::Get().Find(type);
        Component* comp = nullptr;
        // The loop does not stop at a match, so with two components of the same type the last one
        // takes the override. An unregistered type matches nothing and ends in the error below.
        for (const auto& c : target->components())
            if (info && TypeRegistry::Get().OfComponent(*c) == info) comp = c.get();
        if (!comp) {
            Error(target->Path(), "override names a component \"" + type + "\" it does not have");
            continue;
        }
        if (auto en = ov.find("enabled"); en != ov.end()) {
            // The enabled flag changes at once, while field values wait for this builder's
            // ApplyFields. There, object references in them resolve against the ids of the file
            // that wrote the override, not the template's.
            if (en->is_boolean()) comp->enabled_ = en->get<bool>();
            else Error(target->Path(), "\"enabled\" of the override of " + type + " must be a boolean");
        }
        if (auto fields = ov.find("fields"); fields != ov.end()) {
            keep_.push_back(std::make_unique<JsonValue>(*fields));
            pending_.push_back({comp, keep_.back().get(), target->Path()});
        }
    }
}

// Links parents first and sets fields second, so error paths and the fields' readers see the final
// hierarchy.
void SceneBuild::ApplyFields() {
    for (auto& [child, parentId] : parentLinks_) {
        auto it = ids.find(parentId);
        if (it == ids.end()) {
            Error(child->Path(), "\"parent\" names an unknown object id " + std::to_string(parentId));
            continue;
        }
        GameObject* p = it->second;
        bool cycle = false;
        // Walks from the proposed parent up to its root. If A was linked under B, then B asking
        // for A visits A, then B, finds itself and is refused; an object that names itself is
        // caught at the first step. A cycle would make this walk and other walks up the parents
        // endless.
        for (GameObject* a = p; a; a = a->parent()) cycle |= a == child;
        if (cycle) {
            Error(child->Path(), "\"parent\" would make a cycle");
            continue;
        }
        child->parent_ = p;
        p->children_.push_back(child);
    }
    parentLinks_.clear();

    const TypeRegistry& registry = TypeRegistry::Get();
    for (auto& pf : pending_) {
        LoadContext ctx;
        ctx.file = file_;
        ctx.objectPath = pf.component->gameObject().Path();
        // An unknown id resolves to null; what that means for the field is up to its reader.
        ctx.resolveObject = [this](int64_t id) -> GameObject* {
            auto it = ids.find(id);
            return it == ids.end() ? nullptr : it->second;
        };
        ctx.loadAsset = [](const std::string& p, const TypeInfo* t, std::string& err) { return Assets::Load(p, t, err); };
        const TypeInfo* info = registry.OfComponent(*pf.component);
        if (!pf.fields->is_object()) {
            ctx.Error("\"fields\" of " + info->name + " must be an object");
        } else {
            for (auto it = pf.fields->begin(); it != pf.fields->end(); ++it) {
                const TypeInfo* declaring = nullptr;
                const FieldInfo* f = info->FindField(it.key(), &declaring);
                ctx.field = it.key();
                if (!f) {
                    ctx.Error("unknown field of " + info->name);
                    continue;
                }
                // The field may be declared by a base type, whose part of the component can lie at
                // another address. The reader needs a pointer to the type that declares the field.
                void* self = declaring->castComponent(pf.component);
                // A value that fails to read skips the range check, and the remaining fields are
                // still applied.
                if (!f->read(self, it.value(), ctx)) continue;
                double value = 0;
                // The range only warns. With limits 0 to 10, a value of 12 is reported and stays
                // 12.
                if (f->hasRange && f->numeric && f->numeric(self, value) && (value < f->min || value > f->max))
                    ctx.Warning("value " + std::to_string(value) + " is outside " + std::to_string(f->min) + " to " +
                                std::to_string(f->max));
            }
        }
        report_.errors.Append(ctx.errors);
        report_.warnings.Append(ctx.warnings);
    }
    pending_.clear();
}

static void ReadSettings(const JsonValue& settings, Scene& scene, const std::string& file, LoadReport& report) {
    if (!settings.is_object()) {
        report.errors.Add(file + ": \"settings\" must be an object");
        return;
    }
    if (auto it = settings.find("gravity"); it != settings.end()) {
        LoadContext ctx;
        ctx.file = file;
        ctx.field = "settings.gravity";
        Vector3 g;
        // Gravity that fails to read leaves the scene's default in place; an upward one is used,
        // with a warning.
        if (FieldCodec<Vector3>::Read(g, *it, ctx)) {
            scene.settings.gravity = g;
            if (g.y > 0) report.warnings.Add(file + ": gravity points upwards");
        }
        report.errors.Append(ctx.errors);
    }
    if (auto it = settings.find("layers"); it != settings.end()) {
        if (!it->is_object()) {
            report.errors.Add(file + ": \"settings.layers\" must map 0-31 to names");
        } else {
            for (auto l = it->begin(); l != it->end(); ++l) {
                const std::string& key = l.key();
                int index = -1;
                auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
                // The whole key must be a number from 0 to 31: "7" passes, while "7a" leaves
                // characters unread and "32" is out of range. A bad entry is skipped and the rest
                // still count.
                if (ec != std::errc() || end != key.data() + key.size() || index < 0 || index > 31 ||
                    !l.value().is_string()) {
                    report.errors.Add(file + ": layer entries map 0-31 to names, not \"" + key.substr(0, 40) + "\"");
                    continue;
                }
                // Layer names are set through a static call and not stored in the scene, so they
                // are not tied to this scene's lifetime.
                Layers::SetName(index, l.value().get<std::string>());
            }
        }
    }
    if (auto it = settings.find("navigation"); it != settings.end())
        scene.settings.navigation = it->dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

// Fails outright only for a document that is no object or lacks an "objects" list. Other mistakes
// go into the report's errors and the load continues. No create or enable notices are sent from
// here.
LoadReport SceneLoader::LoadJson(const JsonValue& document, const std::string& fileLabel, Scene& scene) {
    LoadReport report;
    if (!document.is_object()) {
        report.ok = false;
        report.failure = fileLabel + ": a scene file must be a JSON object";
        return report;
    }
    // Settings come before objects, so an object can use a layer name that the same file defines.
    if (auto s = document.find("settings"); s != document.end()) ReadSettings(*s, scene, fileLabel, report);
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        report.ok = false;
        report.failure = fileLabel + ": a scene file needs an \"objects\" list";
        return report;
    }
    SceneBuild builder(scene, fileLabel, report);
    for (const JsonValue& o : *objects) builder.BuildObject(o, nullptr, 0);
    builder.ApplyFields();
    // Active flags and parent links were written directly, so the state in the hierarchy is
    // refreshed from the roots down once both are final.
    for (GameObject* root : scene.roots()) root->RefreshHierarchyActive();
    return report;
}

LoadReport SceneLoader::LoadFile(std::string_view assetPath, Scene& scene) {
    std::string error;
    // Scene files are read with their own size limit, unlike templates and the scene list, which
    // use the default.
    auto doc = Assets::ReadJson(assetPath, error, Assets::MaxSceneBytes);
    if (!doc) {
        LoadReport report;
        report.ok = false;
        report.failure = error;
        return report;
    }
    return LoadJson(*doc, Assets::Resolve(assetPath).value_or(std::string(assetPath)).generic_string(), scene);
}

// The copy goes to the parent's scene, or to the active scene without a parent; with no active
// scene a new one is created. Returns null when the template cannot be built, while smaller errors
// are logged and the object is still returned.
GameObject* SceneLoader::InstantiateTemplate(std::string_view path, GameObject* parent) {
    Runtime& rt = Runtime::Get();
    Scene* scene = parent ? parent->scene() : rt.activeScene();
    if (!scene) scene = &rt.CreateScene("Untitled");
    LoadReport report;
    bool wasLoaded = scene->loaded_;
    scene->loaded_ = false;  // wire the whole copy before anything hears of it
    // A made-up instance entry sends the call through the same path as a template inside a scene
    // file, with its cache and self-containment check.
    JsonValue instance = JsonValue{{"$template", std::string(path)}};
    SceneBuild builder(*scene, "template \"" + std::string(path) + "\"", report);
    GameObject* o = builder.BuildObject(instance, parent, 0);
    builder.ApplyFields();
    if (o) o->RefreshHierarchyActive();
    // Restored before Awaken, so code run by the notices finds the scene marked as loaded again.
    scene->loaded_ = wasLoaded;
    report.errors.Log(LogLevel::Error, "SceneLoader");
    report.warnings.Log(LogLevel::Warning, "SceneLoader");
    // In a scene that was not loaded yet, or for an inactive copy, no notices are sent here.
    if (o && wasLoaded && o->activeInHierarchy()) rt.Awaken(*o);
    return o;
}

bool SceneLoader::ReadSceneList(std::string_view assetPath, std::vector<SceneEntry>& out, std::string& error) {
    auto doc = Assets::ReadJson(assetPath, error);
    if (!doc) return false;
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array()) {
        error = "\"" + std::string(assetPath) + "\" needs a \"scenes\" list";
        return false;
    }
    // The old list survives an unreadable or misshapen file. After a bad entry, though, it holds
    // just the entries before that one, so use it only when the result is true.
    out.clear();
    int index = 0;
    for (const JsonValue& s : (*doc)["scenes"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") || !s["file"].is_string()) {
            error = "\"" + std::string(assetPath) + "\": scene entry " + std::to_string(index) + " needs a name and a file";
            return false;
        }
        // The build index is the position in the list, starting at 0, so reordering the file
        // changes what LoadScene loads by number.
        out.push_back({s["name"].get<std::string>(), s["file"].get<std::string>(), index++});
    }
    return true;
}

// The returned function captures nothing and can outlive its caller. It reports success even when
// single objects had errors; those are only logged.
SceneBuilder SceneLoader::Builder() {
    return [](const SceneEntry& entry, Scene& scene, std::string& error) {
        LoadReport report = LoadFile(entry.file, scene);
        report.errors.Log(LogLevel::Error, "SceneLoader");
        report.warnings.Log(LogLevel::Warning, "SceneLoader");
        // The runtime logs the failure itself, naming the scene: one line for one bad file.
        if (!report.ok) error = report.failure.empty() ? "unreadable scene file" : report.failure;
        return report.ok;
    };
}

// Frees every cached template, so later uses read the files again. Must not run during a build,
// which holds pointers into the cache.
void SceneLoader::ClearCache() { TemplateCache().clear(); }

}  // namespace engine
