#include "Core/Base/Managers/SaveLoad/SaveObject.h"

#include "Engine/Core/GameObject.h"

namespace Vorlun::Systems {

// Placeholder bodies until the registry lands.
std::optional<nlohmann::ordered_json> SaveObject::OnSave() { return std::nullopt; }
void SaveObject::OnLoad(const nlohmann::ordered_json& /*token*/) {}
void SaveObject::DisableObject() { gameObject().SetActive(false); }
void SaveObject::EnableObject() { gameObject().SetActive(true); }
void SaveObject::RendererDisable() {}
void SaveObject::RendererEnable() {}

void SaveObject::Reflect(engine::TypeBuilder<SaveObject>& type) {
    type.Field("saveType", &SaveObject::saveType);
    type.Method("DisableObject", &SaveObject::DisableObject);
    type.Method("EnableObject", &SaveObject::EnableObject);
    type.Method("RendererDisable", &SaveObject::RendererDisable);
    type.Method("RendererEnable", &SaveObject::RendererEnable);
}

}  // namespace Vorlun::Systems
