/*
 * Presses document elements by point, by element or by name. PressNamed looks the element up,
 * Press takes its centre, PressAt sends a down and then an up, and UIDocument picks the receiver
 * anew from the point each time. If another element covers the wanted one, that other element gets
 * the press and the call still returns true.
 */
#include "Engine/UIDocument/UIDocumentTestDriver.h"

#include "Engine/Core/Log.h"
#include "Engine/UIDocument/UIDocument.h"
#include "Engine/UIDocument/VisualElement.h"

#include <cmath>
#include <string>

namespace engine {

namespace {
std::string Where(Vector2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
}  // namespace

bool UIDocumentTestDriver::PointerDownAt(Vector2 panelPoint) {
    if (UIDocument::DispatchPointer(PointerEvent::Type::Down, panelPoint)) return true;
    LogError("UIDocument", "no document element to press at " + Where(panelPoint));
    return false;
}

bool UIDocumentTestDriver::PointerUpAt(Vector2 panelPoint) {
    if (UIDocument::DispatchPointer(PointerEvent::Type::Up, panelPoint)) return true;
    LogError("UIDocument", "no document element to release at " + Where(panelPoint));
    return false;
}

bool UIDocumentTestDriver::PressAt(Vector2 panelPoint) {
    if (!PointerDownAt(panelPoint)) return false;
    // The down may have closed what was there: the release goes wherever the point now lands, and
    // finding nothing then is no failure of the press.
    (void)UIDocument::DispatchPointer(PointerEvent::Type::Up, panelPoint);
    return true;
}

bool UIDocumentTestDriver::Press(const VisualElement& element) {
    Rect b = element.worldBound();
    // The bounds are also NaN when just an ancestor has no layout, so a new tree must go through a
    // layout before it can be pressed.
    if (std::isnan(b.width) || !element.isShown()) {
        LogError("UIDocument", "element \"" + element.name() + "\" is not laid out or not shown: nothing to press");
        return false;
    }
    return PressAt(b.Center());
}

VisualElement* UIDocumentTestDriver::FindNamed(std::string_view name) {
    // The search does not look at visibility, so it can return a hidden element, which Press then
    // refuses.
    for (UIDocument* d : UIDocument::DocumentsTopFirst())
        if (VisualElement* e = d->rootVisualElement().FindByName(name)) return e;
    return nullptr;
}

bool UIDocumentTestDriver::PressNamed(std::string_view name) {
    VisualElement* e = FindNamed(name);
    if (!e) {
        LogError("UIDocument", "no document element named \"" + std::string(name) + "\"");
        return false;
    }
    return Press(*e);
}

}  // namespace engine
