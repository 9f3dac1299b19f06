/*
 * Makes the UI known to the engine in two steps. RegisterUITypes enters each record, asset and
 * component in the type registry under a fixed name; InstallUI hooks cross-fades, layout and text
 * reports into the frame loop. The order of the entries and of the calls inside the after-frame
 * hook both carry meaning.
 */
#include "Engine/UI/UITypes.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Dropdown.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/GridLayoutGroup.h"
#include "Engine/UI/HorizontalLayoutGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/OnScreenButton.h"
#include "Engine/UI/OnScreenStick.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScrollRect.h"
#include "Engine/UI/Selectable.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TextLabel.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/UIEvent.h"
#include "Engine/UI/UIInputModule.h"
#include "Engine/UI/UILayout.h"
#include "Engine/UI/VerticalLayoutGroup.h"

namespace engine {

void RegisterUITypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // Records first: components' fields refer to them.
    r.Add<OnScreenStick>("OnScreenStick");
    r.Add<OnScreenButton>("OnScreenButton");
    // Ahead of the events, whose one reflected field is a list of these.
    r.Add<PersistentCall>("PersistentCall");
    r.Add<UIEvent<>>("UIEvent");
    // Each argument type makes a separate C++ class, so each needs an entry and a name of its own;
    // Toggle's onValueChanged is of this one.
    r.Add<UIEvent<bool>>("UIEventBool");
    r.Add<UIEvent<int>>("UIEventInt");
    r.Add<UIEvent<float>>("UIEventFloat");
    r.Add<ColorBlock>("ColorBlock");
    r.Add<Navigation>("Navigation");
    r.Add<Padding>("Padding");
    r.Add<Dropdown::OptionData>("OptionData");
    r.Add<Sprite>("Sprite");

    r.Add<RectTransform>("RectTransform");
    r.Add<Canvas>("Canvas");
    r.Add<CanvasGroup>("CanvasGroup");
    // Bases stand before the types that name them in Reflect: Graphic before Text, Text before
    // TextLabel, Selectable before Toggle.
    r.Add<Graphic>("Graphic");
    r.Add<Image>("Image");
    r.Add<Text>("Text");
    r.Add<TextLabel>("TextLabel");
    r.Add<Selectable>("Selectable");
    r.Add<Button>("Button");
    r.Add<Toggle>("Toggle");
    r.Add<Slider>("Slider");
    r.Add<Dropdown>("Dropdown");
    r.Add<LayoutGroup>("LayoutGroup");
    r.Add<LinearLayoutGroup>("LinearLayoutGroup");
    r.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    r.Add<VerticalLayoutGroup>("VerticalLayoutGroup");
    r.Add<GridLayoutGroup>("GridLayoutGroup");
    r.Add<ScrollRect>("ScrollRect");
    r.Add<EventSystem>("EventSystem");
    r.Add<UIInputModule>("UIInputModule");
}

void InstallUI() {
    // Set once per process and not cleared here; a second set of hooks would run layout and
    // reports twice a frame.
    static bool installed = false;
    if (installed) return;
    installed = true;
    Runtime& rt = Runtime::Get();
    rt.AddHook(Stage::Resume, [] { Graphic::AdvanceCrossFades(); });
    // One hook holds both calls to fix their order: listeners told of a line run when this frame's
    // layout is done.
    rt.AddHook(Stage::AfterFrame, [] {
        UILayout::UpdateAll();
        Text::ReportShownLines();
    });
}

}  // namespace engine
