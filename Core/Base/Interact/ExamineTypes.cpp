#include "Core/Base/Interact/ExamineTypes.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterExamineTypes() {
}
