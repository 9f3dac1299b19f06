/*
 * Registers the tape, texture size, television and player types with the engine's type registry,
 * each under its own string name.
 */
#include "Core/Base/Interact/Misc/VCR/VCRTypes.h"

#include "Core/Base/Interact/Misc/VCR/VCRPlayer.h"
#include "Core/Base/Interact/Misc/VCR/VCRTV.h"
#include "Core/Base/Interact/Misc/VCR/VideoTape.h"

#include "Engine/Core/TypeRegistry.h"

void RegisterVCRTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    // The two plain structs come before the components that hold them as fields.
    registry.Add<Vorlun::Systems::VideoTape>("VideoTape");
    registry.Add<Vorlun::Systems::VCRTV::TextureSize>("VCRTVTextureSize");
    // The television before the player, which refers to it.
    registry.Add<Vorlun::Systems::VCRTV>("VCRTV");
    registry.Add<Vorlun::Systems::VCRPlayer>("VCRPlayer");
}
