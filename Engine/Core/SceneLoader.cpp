#include "Engine/Core/SceneLoader.h"

#include "Engine/Core/Assets.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Log.h"

#include <map>
#include <unordered_map>

namespace engine {

namespace {
struct PendingFields {
    Component* component;
    const JsonValue* fields;
    std::string objectPath;
};
}  // namespace

// One file's worth of building: scene files and template files each get their own id space.
class SceneBuild {
public:
    SceneBuild(Scene& scene, std::string file, LoadReport& report) : scene_(scene), file_(std::move(file)), report_(report) {}

    GameObject* BuildObject(const JsonValue& j, GameObject* parent, int depth);
    void ApplyFields();
    std::unordered_map<int64_t, GameObject*> ids;

private:
    void Error(const std::string& objectPath, const std::string& message) {
        report_.errors.push_back(file_ + (objectPath.empty() ? "" : ", object \"" + objectPath + "\"") + ": " + message);
    }
    bool ReadPose(const JsonValue& j, GameObject& o, const std::string& path);
    void ApplyOverrides(const JsonValue& overrides, GameObject& root, const std::string& path);

    Scene& scene_;
    std::string file_;
    LoadReport& report_;
    std::vector<PendingFields> pending_;
    std::vector<std::pair<GameObject*, int64_t>> parentLinks_;
    std::vector<std::unique_ptr<JsonValue>> keep_;  // override documents outlive their parse
};

static std::map<std::string, JsonValue>& TemplateCache() {
    static std::map<std::string, JsonValue> cache;
    return cache;
}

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
    return &cache.emplace(path, *root).first->second;
}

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
    for (auto& e : ctx.errors) report_.errors.push_back(e);
    return ok;
}

GameObject* SceneBuild::BuildObject(const JsonValue& j, GameObject* parent, int depth) {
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
        std::string error;
        const JsonValue* body = LoadTemplate(tpl->get<std::string>(), error);
        if (!body) {
            Error(parent ? parent->Path() : "", error);
            return nullptr;
        }
        // The template's inner references use the template's own ids.
        SceneBuild inner(scene_, Assets::Resolve(tpl->get<std::string>()).value_or("").generic_string(), report_);
        o = inner.BuildObject(*body, parent, depth + 1);
        if (!o) return nullptr;
        inner.ApplyFields();
        if (auto name = j.find("name"); name != j.end() && name->is_string()) o->SetName(name->get<std::string>());
        if (auto active = j.find("active"); active != j.end() && active->is_boolean()) o->activeSelf_ = active->get<bool>();
        ReadPose(j, *o, o->Path());
        if (auto ov = j.find("overrides"); ov != j.end()) ApplyOverrides(*ov, *o, o->Path());
    } else {
        std::string name = j.value("name", std::string("GameObject"));
        auto owned = std::make_unique<GameObject>(name);
        o = scene_.Adopt(std::move(owned));
        if (parent) {
            o->parent_ = parent;
            parent->children_.push_back(o);
        }
        std::string path = o->Path();
        if (auto it = j.find("tag"); it != j.end()) {
            if (it->is_string()) o->SetTag(it->get<std::string>()); else Error(path, "\"tag\" must be a string");
        }
        if (auto it = j.find("layer"); it != j.end()) {
            if (it->is_number_integer()) {
                int layer = it->get<int>();
                if (layer < 0 || layer > 31) Error(path, "\"layer\" must be 0 to 31");
                else o->SetLayer(layer);
            } else if (it->is_string()) {
                int layer = Layers::NameToLayer(it->get<std::string>());
                if (layer < 0) Error(path, "unknown layer \"" + it->get<std::string>() + "\"");
                else o->SetLayer(layer);
            } else {
                Error(path, "\"layer\" must be a number or a layer name");
            }
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (it->is_boolean()) o->activeSelf_ = it->get<bool>(); else Error(path, "\"active\" must be a boolean");
        }
        if (auto it = j.find("hidden"); it != j.end()) {
            if (it->is_boolean()) o->SetHidden(it->get<bool>()); else Error(path, "\"hidden\" must be a boolean");
        }
        ReadPose(j, *o, path);

        if (auto comps = j.find("components"); comps != j.end()) {
            if (!comps->is_array()) {
                Error(path, "\"components\" must be a list");
            } else {
                for (const JsonValue& cj : *comps) {
                    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                        Error(path, "a component entry needs a \"type\"");
                        continue;
                    }
                    std::string type = cj["type"].get<std::string>();
                    const TypeInfo* info = TypeRegistry::Get().Find(type);
                    if (!info || !info->createComponent) {
                        Error(path, "unknown component type \"" + type + "\"");
                        continue;
                    }
                    auto c = info->createComponent();
                    Component* raw = c.get();
                    if (auto en = cj.find("enabled"); en != cj.end()) {
                        if (en->is_boolean()) raw->enabled_ = en->get<bool>();
                        else Error(path, "\"enabled\" of " + type + " must be a boolean");
                    }
                    o->AttachComponent(std::move(c));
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

    if (auto id = j.find("id"); id != j.end()) {
        if (!id->is_number_integer()) {
            Error(o->Path(), "\"id\" must be an integer");
        } else if (!ids.emplace(id->get<int64_t>(), o).second) {
            Error(o->Path(), "duplicate id " + std::to_string(id->get<int64_t>()));
        }
    }
    if (auto p = j.find("parent"); p != j.end() && !p->is_null()) {
        if (!p->is_number_integer()) Error(o->Path(), "\"parent\" must be an object id");
        else if (parent) Error(o->Path(), "an object nested under \"children\" cannot name a \"parent\"");
        else parentLinks_.emplace_back(o, p->get<int64_t>());
    }
    return o;
}

void SceneBuild::ApplyOverrides(const JsonValue& overrides, GameObject& root, const std::string& path) {
    if (!overrides.is_array()) {
        Error(path, "\"overrides\" must be a list");
        return;
    }
    for (const JsonValue& ov : overrides) {
        if (!ov.is_object() || !ov.contains("type") || !ov["type"].is_string()) {
            Error(path, "an override needs a component \"type\"");
            continue;
        }
        std::string rel = ov.value("path", std::string());
        GameObject* target = rel.empty() ? &root : root.Find(rel);
        if (!target) {
            Error(path, "override path \"" + rel + "\" not found in the template");
            continue;
        }
        const TypeInfo* info = TypeRegistry::Get().Find(ov["type"].get<std::string>());
        Component* comp = nullptr;
        for (const auto& c : target->components())
            if (info && TypeRegistry::Get().OfComponent(*c) == info) comp = c.get();
        if (!comp) {
            Error(target->Path(), "override names a component \"" + ov["type"].get<std::string>() + "\" it does not have");
            continue;
        }
        if (auto en = ov.find("enabled"); en != ov.end() && en->is_boolean()) comp->enabled_ = en->get<bool>();
        if (auto fields = ov.find("fields"); fields != ov.end()) {
            keep_.push_back(std::make_unique<JsonValue>(*fields));
            pending_.push_back({comp, keep_.back().get(), target->Path()});
        }
    }
}

void SceneBuild::ApplyFields() {
    for (auto& [child, parentId] : parentLinks_) {
        auto it = ids.find(parentId);
        if (it == ids.end()) {
            Error(child->Path(), "\"parent\" names an unknown object id " + std::to_string(parentId));
            continue;
        }
        GameObject* p = it->second;
        bool cycle = false;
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
                void* self = declaring->castComponent(pf.component);
                if (!f->read(self, it.value(), ctx)) continue;
                double value = 0;
                if (f->hasRange && f->numeric && f->numeric(self, value) && (value < f->min || value > f->max))
                    ctx.Warning("value " + std::to_string(value) + " is outside " + std::to_string(f->min) + " to " +
                                std::to_string(f->max));
            }
        }
        for (auto& e : ctx.errors) report_.errors.push_back(std::move(e));
        for (auto& w : ctx.warnings) report_.warnings.push_back(std::move(w));
    }
    pending_.clear();
}

static void ReadSettings(const JsonValue& settings, Scene& scene, const std::string& file, LoadReport& report) {
    if (!settings.is_object()) {
        report.errors.push_back(file + ": \"settings\" must be an object");
        return;
    }
    if (auto it = settings.find("gravity"); it != settings.end()) {
        LoadContext ctx;
        ctx.file = file;
        ctx.field = "settings.gravity";
        Vector3 g;
        if (FieldCodec<Vector3>::Read(g, *it, ctx)) {
            scene.settings.gravity = g;
            if (g.y > 0) report.warnings.push_back(file + ": gravity points upwards");
        }
        for (auto& e : ctx.errors) report.errors.push_back(e);
    }
    if (auto it = settings.find("layers"); it != settings.end() && it->is_object()) {
        for (auto l = it->begin(); l != it->end(); ++l) {
            int index = -1;
            try {
                index = std::stoi(l.key());
            } catch (...) {
            }
            if (index < 0 || index > 31 || !l.value().is_string()) {
                report.errors.push_back(file + ": layer entries map 0-31 to names");
                continue;
            }
            Layers::SetName(index, l.value().get<std::string>());
        }
    }
    if (auto it = settings.find("navigation"); it != settings.end()) scene.settings.navigation = it->dump();
}

LoadReport SceneLoader::LoadJson(const JsonValue& document, const std::string& fileLabel, Scene& scene) {
    LoadReport report;
    if (!document.is_object()) {
        report.ok = false;
        report.errors.push_back(fileLabel + ": a scene file must be a JSON object");
        return report;
    }
    if (auto s = document.find("settings"); s != document.end()) ReadSettings(*s, scene, fileLabel, report);
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        report.ok = false;
        report.errors.push_back(fileLabel + ": a scene file needs an \"objects\" list");
        return report;
    }
    SceneBuild builder(scene, fileLabel, report);
    for (const JsonValue& o : *objects) builder.BuildObject(o, nullptr, 0);
    builder.ApplyFields();
    for (GameObject* root : scene.roots()) root->RefreshHierarchyActive();
    return report;
}

LoadReport SceneLoader::LoadFile(std::string_view assetPath, Scene& scene) {
    std::string error;
    auto doc = Assets::ReadJson(assetPath, error);
    if (!doc) {
        LoadReport report;
        report.ok = false;
        report.errors.push_back(error);
        return report;
    }
    return LoadJson(*doc, Assets::Resolve(assetPath).value_or(std::string(assetPath)).generic_string(), scene);
}

GameObject* SceneLoader::InstantiateTemplate(std::string_view path, GameObject* parent) {
    Runtime& rt = Runtime::Get();
    Scene* scene = parent ? parent->scene() : rt.activeScene();
    if (!scene) scene = &rt.CreateScene("Untitled");
    LoadReport report;
    bool wasLoaded = scene->loaded_;
    scene->loaded_ = false;  // wire the whole copy before anything hears of it
    JsonValue instance = JsonValue{{"$template", std::string(path)}};
    SceneBuild builder(*scene, "template \"" + std::string(path) + "\"", report);
    GameObject* o = builder.BuildObject(instance, parent, 0);
    builder.ApplyFields();
    if (o) o->RefreshHierarchyActive();
    scene->loaded_ = wasLoaded;
    for (const auto& e : report.errors) LogError("SceneLoader", e);
    for (const auto& w : report.warnings) LogWarning("SceneLoader", w);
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
    out.clear();
    int index = 0;
    for (const JsonValue& s : (*doc)["scenes"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") || !s["file"].is_string()) {
            error = "\"" + std::string(assetPath) + "\": scene entry " + std::to_string(index) + " needs a name and a file";
            return false;
        }
        out.push_back({s["name"].get<std::string>(), s["file"].get<std::string>(), index++});
    }
    return true;
}

SceneBuilder SceneLoader::Builder() {
    return [](const SceneEntry& entry, Scene& scene, std::string& error) {
        LoadReport report = LoadFile(entry.file, scene);
        for (const auto& e : report.errors) LogError("SceneLoader", e);
        for (const auto& w : report.warnings) LogWarning("SceneLoader", w);
        if (!report.ok) error = report.errors.empty() ? "unreadable scene file" : report.errors.front();
        return report.ok;
    };
}

void SceneLoader::ClearCache() { TemplateCache().clear(); }

}  // namespace engine
