#include "Root/Scrap/ScrapTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterScrapTypes() {
    [[maybe_unused]] engine::TypeRegistry& registry = engine::TypeRegistry::Get();
}
