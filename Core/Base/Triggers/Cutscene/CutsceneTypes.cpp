/*
 * Enters the cutscene components, the menu widgets and the blur effect in the engine's type
 * registry, each under a fixed text name. One call does it all: it takes the registry singleton,
 * adds the types one after another, and last binds the blur's settings type to the class that
 * renders it.
 */
#include "Core/Base/Triggers/Cutscene/CutsceneTypes.h"

#include "Core/Base/Managers/MainScripts/Cutscene.h"
#include "Core/Base/Managers/MainScripts/CutsceneManager.h"
#include "Core/Base/Triggers/Cutscene/CutsceneTrigger.h"
#include "Core/Base/UI/Menu/BlurController.h"
#include "Core/Base/UI/Menu/FadePanelControl.h"
#include "Core/Base/UI/Menu/GraphicFader.h"
#include "Core/Base/UI/Menu/MenuEvents.h"
#include "Core/Base/UI/Menu/ScrollRectAutoScroll.h"
#include "Core/Base/UI/Menu/SliderValue.h"
#include "Core/Base/UI/Menu/Spinner.h"
#include "PostProcessingScript/Blur.h"
#include "PostProcessingScript/BlurEffect.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/PostProcessStack.h"

void RegisterCutsceneTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Get();
    // The record before the manager that lists it (the manager itself is registered with the HUD's
    // stand-ins, which the game manager refers to).
    registry.Add<Cutscene>("Cutscene");
    registry.Add<CutsceneManager>("CutsceneManager");
    registry.Add<Vorlun::Systems::CutsceneTrigger>("CutsceneTrigger");

    registry.Add<Vorlun::UI::MenuEvents>("MenuEvents");
    registry.Add<Vorlun::UI::GraphicFader>("GraphicFader");
    registry.Add<Vorlun::UI::ScrollRectAutoScroll>("ScrollRectAutoScroll");
    registry.Add<Vorlun::UI::FadePanelControl>("FadePanelControl");
    registry.Add<Vorlun::UI::SliderValue>("SliderValue");
    registry.Add<Vorlun::UI::Spinner>("Spinner");
    registry.Add<Vorlun::UI::BlurController>("BlurController");

    // The parameter wrapper around the blur's mode is a template instance, hence a type of its own
    // with its own name, and it goes in ahead of Blur.
    registry.Add<engine::PostProcessParameter<BlurEffect::Mode>>("BlurModeParameter");
    registry.Add<Blur>("Blur");
    // Pairs the settings type with its renderer in the post-process stack, a step apart from the
    // name registration above.
    engine::PostProcessStack::RegisterRenderer<Blur, BlurEffect>();
}
