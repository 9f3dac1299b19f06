#pragma once

namespace engine {

// The document component and the font asset for the type registry, and the built-in element kinds: VisualElement,
// TemplateContainer, TextElement, Label, Button.
void RegisterUIDocumentTypes();

}  // namespace engine
