#include "Core/Base/SceneManagment/SceneManagmentTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterSceneManagmentTypes() {
}
