#include "Root/Ui/InGameUi/InGameUiTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterInGameUiTypes() {
    [[maybe_unused]] engine::TypeRegistry& registry = engine::TypeRegistry::Get();
}
