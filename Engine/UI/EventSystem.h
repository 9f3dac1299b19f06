#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/PointerEventData.h"

#include <map>
#include <vector>

namespace engine {

class Graphic;

// The scene's UI event hub: the selected object, pointer (mouse and touch) processing with hit
// tests, and navigation events for the selected object. One per scene: a second one logs a
// warning and is ignored while the first is enabled.
//
// Pointer order per press: down (to the first handler up from the hit) → drag start once the
// pointer moves past the threshold → drag → up → click (same handler as the press, not after a
// drag) → drop (to the handler under the pointer) → end drag (to the dragged object).
class EventSystem : public Component {
public:
    static constexpr int MousePointer = -1;

    Ref<GameObject> firstSelectedGameObject;
    // Pixels the pointer must move, while pressed, before a drag begins.
    float dragThreshold = 10;
    bool sendNavigationEvents = true;

    // The enabled event system of the active scene (else of any loaded scene), or null.
    static EventSystem* current();
    static bool Exists() { return current() != nullptr; }

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Sends deselect to the old object, then select to the new one. Null clears the selection.
    void SetSelectedGameObject(GameObject* object);
    bool alreadySelecting() const { return selecting_; }

    // Pointer input in screen pixels.
    void PointerMove(Vector2 position, int pointerId = MousePointer);
    void PointerDown(Vector2 position, int pointerId = MousePointer,
                     PointerEventData::InputButton button = PointerEventData::InputButton::Left);
    void PointerUp(Vector2 position, int pointerId = MousePointer);
    Vector2 pointerPosition(int pointerId = MousePointer) const;
    bool IsPointerOverGameObject(int pointerId = MousePointer) const;
    // The object currently under the pointer, as last processed.
    GameObject* hoveredObject(int pointerId = MousePointer) const;

    // Navigation events to the selected object; false when nothing handled them.
    bool Move(MoveDirection direction, Vector2 moveVector = {});
    bool Submit();
    bool Cancel();

    // Topmost raycast-target graphic at a screen point whose canvas groups block raycasts.
    static Graphic* RaycastTop(Vector2 screenPoint);
    // All hits, topmost first.
    static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<EventSystem>& type);

private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> enter, press, drag, raycast;
        bool pressed = false;
    };
    PointerState& Pointer(int id);
    void Refresh(PointerState& p);
    void UpdateHover(PointerState& p, GameObject* hit);
    void ProcessDrag(PointerState& p);

    Ref<GameObject> selected_;
    bool selecting_ = false;
    std::map<int, PointerState> pointers_;
};

}  // namespace engine
