#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Widgets/EventHandlers.h"

namespace engine {

// The on-screen look-around area. A finger that lands on it turns the view as it drags: its motion is
// fed as pointer motion, times `_sensitivity`, so "Mouse X" and "Mouse Y" read it as the look speed a
// mouse moved as far would give, in the frames it moves and in no other. One finger at a time; the
// mouse is left out, as its own motion already turns the view. The zone going forgets the finger.
class OnScreenLookZone final : public Behaviour,
                               public IPointerDownHandler,
                               public IInitializePotentialDragHandler,
                               public IDragHandler,
                               public IPointerUpHandler {
    CAMPER_FIELDS(OnScreenLookZone, Behaviour, _sensitivity)

public:
    bool Held() const { return _held; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void OnDisable() override { _held = false; }

private:
    // Pointer pixels per pixel of drag.
    float _sensitivity = 1.0f;

    bool _held = false;
    int _pointer = 0;
};

}  // namespace engine
