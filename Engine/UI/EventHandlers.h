/*
 * Declares one single-method interface per UI event, all sharing a virtual base. A component
 * inherits those it wants to hear, and the event system looks for them on the objects it targets.
 */
#pragma once

#include "Engine/UI/PointerEventData.h"

namespace engine {

// The UI event interfaces a component implements to hear pointer, selection and navigation
// events. Kept together: they are one family and each is a single pure virtual.
class IEventSystemHandler {
public:
    // Virtual inheritance leaves a component with several handlers just one base subobject, so
    // converting it to this type is not ambiguous.
    virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    // Goes to the object that took the press, even when the pointer has since left it.
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    // Follows OnPointerUp, and only when the release finds the same handler and no drag has begun.
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// The drag target is looked up by IDragHandler, so an object needs that interface too before it
// hears the begin and end of a drag.
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
public:
    // Sent before OnEndDrag, while the event data still names the dragged object.
    virtual void OnDrop(PointerEventData& data) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& data) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    // Runs in the middle of a selection change, so a handler must not select another object from
    // here.
    virtual void OnDeselect(BaseEventData& data) = 0;
};
class IMoveHandler : public virtual IEventSystemHandler {
public:
    virtual void OnMove(AxisEventData& data) = 0;
};
class ISubmitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSubmit(BaseEventData& data) = 0;
};
class ICancelHandler : public virtual IEventSystemHandler {
public:
    virtual void OnCancel(BaseEventData& data) = 0;
};

}  // namespace engine
