#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"
#include "engine/Widgets/EventHandlers.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

// The on-screen movement stick. A finger (or the mouse) that lands on it holds "Horizontal" and
// "Vertical" at its offset from where it landed, over `_radius` (in the stick's own rectangle units),
// clamped to the unit circle; other fingers are ignored until it lifts. Lifting it, or the stick going
// (deactivated, disabled, destroyed), centres both axes. The knob, when set, follows the offset.
class OnScreenStick final : public Behaviour,
                            public IPointerDownHandler,
                            public IInitializePotentialDragHandler,
                            public IDragHandler,
                            public IPointerUpHandler {
    CAMPER_FIELDS(OnScreenStick, Behaviour, _radius, _knob)

public:
    // Used when the radius read is not a positive finite number.
    static constexpr float DEFAULT_RADIUS = 80.0f;

    Vector2 Value() const { return _value; }
    bool Held() const { return _held; }
    float Radius() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    bool LocalPoint(const PointerEventData& eventData, Vector2& local) const;
    void Set(Vector2 value);
    void LetGo();

    float _radius = DEFAULT_RADIUS;
    Ref<RectTransform> _knob;

    bool _held = false;
    int _pointer = 0;
    Vector2 _origin{0.0f};
    Vector2 _value{0.0f};
};

}  // namespace engine
