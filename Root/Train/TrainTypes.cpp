#include "Root/Train/TrainTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterTrainTypes() {
    [[maybe_unused]] engine::TypeRegistry& registry = engine::TypeRegistry::Get();
}
