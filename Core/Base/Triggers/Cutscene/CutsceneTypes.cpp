#include "Core/Base/Triggers/Cutscene/CutsceneTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterCutsceneTypes() {
    [[maybe_unused]] engine::TypeRegistry& registry = engine::TypeRegistry::Get();
}
