#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"
#include "engine/Widgets/EventHandlers.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

// Shows part of a content rectangle through a viewport (a RectMask2D on it clips the rest; its own
// rectangle when none is set) and moves the content by dragging and by the wheel, on the axes allowed.
//
// The content is a child of the viewport. Movement: unrestricted lets it go anywhere; clamped keeps it
// covering the viewport (content smaller than the viewport counts as the viewport's size, grown from its
// pivot, so a top-left pivot holds it at the top left); elastic lets a drag pull past the edges
// against a growing resistance and springs back in `elasticity` seconds once let go. With inertia the
// content keeps the speed of the drag when released, losing it by `decelerationRate` per second (the
// fraction left after one second). A wheel notch moves it `scrollSensitivity` units. The normalized
// position is 0 at the left / bottom end of the content and 1 at the right / top. Movement runs in
// real time, every frame after the updates; `onValueChanged` tells the new normalized position in the
// frame the content or the viewport moved or changed size.
class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
    CAMPER_FIELDS(ScrollRect, Behaviour, _content, _viewport, _horizontal, _vertical, _movementType, _elasticity,
                  _inertia, _decelerationRate, _scrollSensitivity)

public:
    // The numbers are what content uses.
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Event<Vector2> onValueChanged;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The viewport, or this element's own rectangle when none is set.
    RectTransform& Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool horizontal) { _horizontal = horizontal; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool vertical) { _vertical = vertical; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float seconds);
    bool Inertia() const { return _inertia; }
    void SetInertia(bool inertia) { _inertia = inertia; }
    float DecelerationRate() const { return _decelerationRate; }
    // Clamped to 0..1.
    void SetDecelerationRate(float rate);
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float units);

    // Units per second the content moves by itself (after a drag), per axis.
    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity);
    void StopMovement() { _velocity = Vector2(0.0f); }
    bool IsDragging() const { return _dragging; }

    Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    // Not-finite values are refused; outside 0..1 the content goes past its ends (a clamped or elastic
    // scroll brings it back).
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position) { SetNormalized(0, position); }
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position) { SetNormalized(1, position); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    struct Bounds {
        Vector2 min{0.0f};
        Vector2 max{0.0f};
        Vector2 Size() const { return max - min; }
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };
    // The content's and the viewport's rectangles in the viewport's space; the content counts as at
    // least the viewport's size, growing from its pivot.
    void UpdateBounds() const;
    // How far the content must move, after moving by `delta`, to cover the viewport again.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedAlong(int axis) const;
    void SetNormalized(int axis, float position);
    bool Active() const { return IsActiveAndEnabled() && _content; }
    // Runs what layout is queued, so the bounds are the ones about to be drawn.
    static void EnsureLayout();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    // Seconds the content takes to spring back when pulled past an edge.
    float _elasticity = 0.1f;
    bool _inertia = true;
    // The share of its speed the content keeps after a second of gliding.
    float _decelerationRate = 0.135f;
    // Interface units per wheel notch.
    float _scrollSensitivity = 20.0f;

    Vector2 _velocity{0.0f};
    bool _dragging = false;
    bool _scrolling = false;
    Vector2 _pointerStart{0.0f};
    Vector2 _contentStart{0.0f};
    mutable Bounds _contentBounds;
    mutable Bounds _viewBounds;
    Bounds _previousContent;
    Bounds _previousView;
    Vector2 _previousPosition{0.0f};
    bool _hasPrevious = false;
};

}  // namespace engine
