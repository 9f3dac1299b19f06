#pragma once

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/TypeRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a load found wrong. Bad values lose only themselves: the rest of the file still loads.
struct LoadReport {
    bool ok = true;       // false when the file could not be read or parsed at all
    std::string failure;  // why, when not ok
    LoadMessages errors;
    LoadMessages warnings;
};

// Builds scenes and object templates from JSON files under the assets root.
//
// A scene file: {"settings": {...}, "objects": [object...]}. An object:
//   {"id": 1, "name": "Door", "tag": "Untagged", "layer": 0, "active": true, "hidden": false,
//    "position": [x,y,z], "rotation": {"euler": [x,y,z]} or [x,y,z,w], "scale": [x,y,z],
//    "parent": id (or nest under "children"), "children": [object...],
//    "components": [{"type": "Registered", "enabled": true, "fields": {"name": value}}]}
// A template instance: {"$template": "Templates/Crate", "id": 7, "name": ..., "position": ...,
//    "overrides": [{"path": "Lid", "type": "Registered", "fields": {...}}]}
// References: {"$ref": id} to an object, {"$ref": id, "comp": n} to its n-th component; assets:
// {"$asset": "Tables/Items"}.
class SceneLoader {
public:
    // Fills `scene` from a scene file; no lifecycle notices are sent (the runtime does that).
    static LoadReport LoadFile(std::string_view assetPath, Scene& scene);
    static LoadReport LoadJson(const JsonValue& document, const std::string& fileLabel, Scene& scene);

    // Instantiates a template under `parent` (or at the root of the active scene). Null when the
    // template is missing or broken (logged).
    static GameObject* InstantiateTemplate(std::string_view path, GameObject* parent = nullptr);

    // The scene list: {"scenes": [{"name": ..., "file": ...}, ...]}; the first is the start scene.
    static bool ReadSceneList(std::string_view assetPath, std::vector<SceneEntry>& out, std::string& error);

    // The builder the runtime calls for LoadScene; logs every error and warning of the file.
    static SceneBuilder Builder();

    // Drops cached templates (test host).
    static void ClearCache();
};

}  // namespace engine
