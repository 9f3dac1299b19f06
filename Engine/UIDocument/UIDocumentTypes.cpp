/*
 * Ties type names to C++ types. Several kinds share a class: TemplateContainer is a plain
 * VisualElement, while Label and Button are both TextElement, so a dynamic_cast cannot tell a
 * Label from a Button.
 */
#include "Engine/UIDocument/UIDocumentTypes.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/UIDocument/ElementFactory.h"
#include "Engine/UIDocument/Font.h"
#include "Engine/UIDocument/TextElement.h"
#include "Engine/UIDocument/UIDocument.h"

namespace engine {

void RegisterUIDocumentTypes() {
    TypeRegistry::Get().Add<UIDocument>("UIDocument");
    TypeRegistry::Get().Add<Font>("Font");
    ElementFactory::Register<VisualElement>("VisualElement");
    ElementFactory::Register<VisualElement>("TemplateContainer");
    ElementFactory::Register<TextElement>("TextElement");
    ElementFactory::Register<TextElement>("Label");
    ElementFactory::Register<TextElement>("Button");
}

}  // namespace engine
