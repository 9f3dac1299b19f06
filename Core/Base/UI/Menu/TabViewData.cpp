/*
 * Registers a tab's fields under their own names, outside the header, which gets by with forward
 * declarations of the types its refs point to.
 */
#include "Core/Base/UI/Menu/TabViewData.h"

#include "Core/Base/UI/Menu/UITabButton.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Selectable.h"

void TabViewData::Reflect(engine::TypeBuilder<TabViewData>& type) {
    type.Field("TabContents", &TabViewData::TabContents);
    type.Field("ButtonToSelect", &TabViewData::ButtonToSelect);
    type.Field("FirstOption", &TabViewData::FirstOption);
    type.Field("FirstOptionAlt", &TabViewData::FirstOptionAlt);
    type.Field("IsControls", &TabViewData::IsControls);
}
