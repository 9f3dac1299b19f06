/*
 * Registers the two component types that examine mode uses, each under a string name, in the
 * registry returned by TypeRegistry::Get().
 */
#include "Core/Base/Interact/ExamineTypes.h"

#include "Core/Base/Interact/ExamineObjectAnimation.h"
#include "Core/Base/Interact/ObjectPutter.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterExamineTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    registry.Add<Vorlun::Systems::ExamineObjectAnimation>("ExamineObjectAnimation");
    registry.Add<Vorlun::Systems::ObjectPutter>("ObjectPutter");
}
