#pragma once

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/Selectable.h"

namespace engine {

// A value between a minimum and a maximum picked by dragging a handle or clicking along the track.
// The value is clamped between the two (whichever is larger counts as the top; equal ones leave only
// that value) and rounded when `wholeNumbers`; NaN is refused. The fill rectangle's anchors span from
// the start to the value and the handle's anchors sit at it, along the direction. A navigation move
// along the slider's axis steps the value (by 1 for whole numbers, else a tenth of the range) instead of
// moving the selection. Every change raises `onValueChanged`, then the designer's calls with the value;
// `SetValueWithoutNotify` changes it quietly.
class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    CAMPER_FIELDS(Slider, Selectable, _fillRect, _handleRect, _direction, _minValue, _maxValue, _wholeNumbers, _value,
                  _onValueChanged)

public:
    // The numbers are what content uses.
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Event<float> onValueChanged;
    DesignerEvent& OnValueChangedCalls() { return _onValueChanged; }

    float Value() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    // Not-finite bounds are refused; the value is clamped again (and told when it changed).
    void SetMinValue(float value) { SetBound(_minValue, value); }
    void SetMaxValue(float value) { SetBound(_maxValue, value); }
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);
    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;
    Selectable* FindSelectableOnLeft() const override;
    Selectable* FindSelectableOnRight() const override;
    Selectable* FindSelectableOnUp() const override;
    Selectable* FindSelectableOnDown() const override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void SetBound(float& bound, float value);
    float Clamp(float value) const;
    void UpdateVisuals();
    bool MayDrag(const PointerEventData& eventData) const;
    // Sets the value from where the pointer is along the track (the handle's or the fill's parent).
    void UpdateDrag(const PointerEventData& eventData);
    bool Horizontal() const { return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft; }
    bool Reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }
    float StepSize() const;
    // A move along the slider's axis that nothing else was found for.
    bool StepsOnAutomatic(bool horizontalMove) const;

    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    Direction _direction = Direction::LeftToRight;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    DesignerEvent _onValueChanged;

    // Where in the handle it was grabbed, so it does not jump to the pointer.
    Vector2 _grabOffset{0.0f};
};

}  // namespace engine
