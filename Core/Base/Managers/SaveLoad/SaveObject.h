#pragma once

#include "Core/Interfaces/ISaveable.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"

namespace Vorlun::Systems {

// Saves its object's transform, physics body or active state.
class SaveObject : public engine::Component, public ISaveable {
public:
    // Stored as an int: only append.
    enum class SaveType { Transform = 0, TransformRigidbody = 1, Position = 2, Rotation = 3, ObjectActive = 4 };

    SaveType saveType = SaveType::Transform;

    std::optional<nlohmann::ordered_json> OnSave() override;
    void OnLoad(const nlohmann::ordered_json& token) override;

    void DisableObject();
    void EnableObject();
    void RendererDisable();
    void RendererEnable();

    static void Reflect(engine::TypeBuilder<SaveObject>& type);

private:
    // A world item hides and shows itself; any other object through its own renderer and collider.
    void SetRendererEnabled(bool enabled);
};

}  // namespace Vorlun::Systems
