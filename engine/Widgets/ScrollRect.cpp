/*
 * Scrolls a content rectangle behind a viewport. UpdateBounds measures both in the viewport's
 * space, and CalculateOffset reads those stored bounds to tell how far the content must move back,
 * so the bounds have to be fresh before it is asked. Dragging and the wheel move the content at
 * once; OnLateUpdate then glides it or springs it back, learns the drag's speed and raises the
 * change event.
 */
#include "engine/Widgets/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Math/Mathf.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/CanvasUpdateRegistry.h"
#include "engine/Widgets/EventCamera.h"

namespace engine {

CAMPER_DEFINE_FIELDS(ScrollRect)
CAMPER_REGISTER_TYPE(ScrollRect)

namespace {
// Gaps up to this size are taken for rounding and not corrected.
constexpr float EDGE = 0.001f;

// How far content pulled `overStretch` past an edge shows: ever less the further it is pulled.
float RubberDelta(float overStretch, float viewSize) {
    // A view without size shows no pull, which also avoids dividing by zero. Example: 100 past the
    // edge of a view of 200 gives 1 - 1 / 1.275, about 0.216, so about 43 units show. The result
    // stays below the view's size.
    if (!(viewSize > 0.0f)) return 0.0f;
    const float shown = (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overStretch < 0.0f ? -shown : shown;
}

bool Refused(float value, const char* what, const Object* context) {
    if (std::isfinite(value)) return false;
    Log::Warning(std::string("A scroll view's ") + what + " must be finite; it stays as it was.", context);
    return true;
}
}  // namespace

RectTransform& ScrollRect::Viewport() const {
    if (RectTransform* viewport = _viewport.Get()) return *viewport;
    SceneObject& object = GetSceneObject();
    RectTransform* own = object.GetComponent<RectTransform>();
    // The caller gets a reference, so an object without a rectangle is given one here.
    return own ? *own : *object.AddComponent<RectTransform>();
}

void ScrollRect::SetElasticity(float seconds) {
    if (!Refused(seconds, "elasticity", this)) _elasticity = std::max(0.0f, seconds);
}

void ScrollRect::SetDecelerationRate(float rate) {
    if (!Refused(rate, "deceleration rate", this)) _decelerationRate = std::clamp(rate, 0.0f, 1.0f);
}

void ScrollRect::SetScrollSensitivity(float units) {
    if (!Refused(units, "scroll sensitivity", this)) _scrollSensitivity = units;
}

void ScrollRect::SetVelocity(Vector2 velocity) {
    if (!Refused(velocity.x, "velocity", this) && !Refused(velocity.y, "velocity", this)) _velocity = velocity;
}

void ScrollRect::OnCreate() {
    // Whatever content held: a rate above 1 would speed the content up for ever.
    _decelerationRate = std::clamp(_decelerationRate, 0.0f, 1.0f);
    _elasticity = std::max(0.0f, _elasticity);
}

// The first frame after enabling only records where things are and raises no event.
void ScrollRect::OnEnable() { _hasPrevious = false; }

// A drag or glide cut off by disabling must not go on when the view is enabled again.
void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = Vector2(0.0f);
}

void ScrollRect::EnsureLayout() {
    // Inside a running layout pass another one must not be started; the bounds then come from the
    // layout as far as it has got.
    if (!CanvasUpdateRegistry::IsRunningLayout()) Canvas::ForceUpdateCanvases();
}

// ---- bounds ----

void ScrollRect::UpdateBounds() const {
    const RectTransform& view = Viewport();
    const WidgetRect viewRect = view.Rect();
    _viewBounds = {viewRect.Min(), viewRect.Max()};
    const RectTransform* content = _content.Get();
    if (!content) {
        // With equal bounds nothing is hidden and no offset arises.
        _contentBounds = _viewBounds;
        return;
    }
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    // The corners go through world space, so scaled or rotated content is measured by the upright
    // box around it. The infinite start values give way to the first corner.
    Vector2 low(INFINITY), high(-INFINITY);
    for (const Vector3& corner : corners) {
        const Vector2 local(view.GetTransform().InverseTransformPoint(corner));
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    Vector2 size = high - low;
    Vector2 center = (low + high) * 0.5f;
    const Vector2 excess = _viewBounds.Size() - size;
    for (int axis = 0; axis < 2; ++axis)
        if (excess[axis] > 0.0f) {
            // Example: content 100 wide with pivot x 0 in a view of 200 has an excess of 100. Its
            // centre moves right by 50 and its width becomes 200, so the left edge stays where it
            // was.
            center[axis] -= excess[axis] * (content->Pivot()[axis] - 0.5f);
            size[axis] = _viewBounds.Size()[axis];
        }
    _contentBounds = {center - size * 0.5f, center + size * 0.5f};
}

// Example: a view from 0 to 200 and content from 0 to 500 moved by 30 leave a gap of 30 at the low
// edge, so the offset is -30. Content counts as at least the view's size, so the two edges cannot
// both show a gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0.0f);
    if (_movementType == MovementType::Unrestricted) return offset;
    const Vector2 low = _contentBounds.min + delta, high = _contentBounds.max + delta;
    const bool allowed[2] = {_horizontal, _vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!allowed[axis]) continue;
        if (low[axis] > _viewBounds.min[axis] + EDGE) offset[axis] = _viewBounds.min[axis] - low[axis];
        else if (high[axis] < _viewBounds.max[axis] - EDGE) offset[axis] = _viewBounds.max[axis] - high[axis];
    }
    return offset;
}

// An axis that is switched off keeps its current value, whatever the caller asks. The bounds are
// measured again after a move, so what reads them next sees the new place.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    const Vector2 current = content->AnchoredPosition();
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

// ---- normalized position ----

float ScrollRect::NormalizedAlong(int axis) const {
    UpdateBounds();
    const float hidden = _contentBounds.Size()[axis] - _viewBounds.Size()[axis];
    // With nothing hidden there is no range to divide by, so the answer is one of the two ends.
    if (hidden <= EDGE) return _viewBounds.min[axis] > _contentBounds.min[axis] + EDGE ? 1.0f : 0.0f;
    // Example: content from -150 to 350 behind a view from 0 to 200 hides 300, and 150 / 300 gives
    // 0.5.
    return (_viewBounds.min[axis] - _contentBounds.min[axis]) / hidden;
}

float ScrollRect::HorizontalNormalizedPosition() const { return NormalizedAlong(0); }
float ScrollRect::VerticalNormalizedPosition() const { return NormalizedAlong(1); }

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    // Both axes are checked first, so a bad y does not leave x already moved.
    if (Refused(position.x, "position", this) || Refused(position.y, "position", this)) return;
    SetNormalized(0, position.x);
    SetNormalized(1, position.y);
}

void ScrollRect::SetNormalized(int axis, float position) {
    RectTransform* content = _content.Get();
    if (Refused(position, "position", this) || !content) return;
    // Queued layout may still change the content's size, and with it the hidden length the
    // position is a share of.
    EnsureLayout();
    UpdateBounds();
    const float hidden = _contentBounds.Size()[axis] - _viewBounds.Size()[axis];
    // Example: with a view minimum of 0, 300 hidden and the content's minimum at -150, position 1
    // wants the minimum at -300, a move of -150.
    const float move = _viewBounds.min[axis] - position * hidden - _contentBounds.min[axis];
    if (std::abs(move) <= 0.01f) return;
    Vector2 anchored = content->AnchoredPosition();
    anchored[axis] += move;
    content->SetAnchoredPosition(anchored);
    // A glide left running would carry the content away from the place just set.
    _velocity[axis] = 0.0f;
    UpdateBounds();
}

// ---- pointer ----

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Pressing on gliding content stops it, even when no drag follows.
    if (eventData.button == PointerButton::Left) _velocity = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !Active()) return;
    UpdateBounds();
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(Viewport(), eventData.position, EventCameraFor(GetSceneObject()),
                                                           local))
        return;
    // The pointer is kept in the viewport's space, which stays still while the content moves under
    // it. `_dragging` is set last, so a press that misses the plane starts no drag.
    _pointerStart = local;
    _contentStart = _content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || eventData.button != PointerButton::Left || !Active()) return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(Viewport(), eventData.position, EventCameraFor(GetSceneObject()),
                                                           local))
        return;
    UpdateBounds();
    // Counted from the start of the drag and not from the last event, so the content finds the
    // pointer again after being held at an edge.
    Vector2 position = _contentStart + (local - _pointerStart);
    const Vector2 offset = CalculateOffset(position - _content->AnchoredPosition());
    // This puts the content right at the edge; elastic movement then lets part of the pull show
    // again. Example: 100 too far in a view of 200 gives an offset of -100, and taking away about
    // -43 leaves the content 43 past the edge.
    position += offset;
    if (_movementType == MovementType::Elastic)
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], _viewBounds.Size()[axis]);
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!Active()) return;
    UpdateBounds();
    // A notch away from the player shows what is above: the content moves down.
    Vector2 delta(eventData.scrollDelta.x, -eventData.scrollDelta.y);
    // A view with one axis takes the stronger of the two wheel directions, so an ordinary wheel
    // also scrolls a horizontal list.
    if (_vertical && !_horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (_horizontal && !_vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    if (eventData.IsScrolling()) _scrolling = true;
    const Vector2 current = _content->AnchoredPosition();
    Vector2 position = current + delta * _scrollSensitivity;
    // Only clamped content is held here; elastic content may pass the edge and is pulled back in
    // OnLateUpdate.
    if (_movementType == MovementType::Clamped) position += CalculateOffset(position - current);
    SetContentAnchoredPosition(position);
}

// ---- the frame ----

void ScrollRect::OnLateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2(0.0f));
    // With no time passed nothing moves and the drag speed is not divided by zero, but changes are
    // still reported below.
    if (dt > 0.0f) {
        if (!_dragging && (offset != Vector2(0.0f) || _velocity != Vector2(0.0f))) {
            Vector2 position = content->AnchoredPosition();
            const bool allowed[2] = {_horizontal, _vertical};
            for (int axis = 0; axis < 2; ++axis) {
                if (!allowed[axis]) {
                    _velocity[axis] = 0.0f;
                } else if (_movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                    float speed = _velocity[axis];
                    // A wheel pulls back softer than a released drag.
                    const float smoothTime = _scrolling ? _elasticity * 3.0f : _elasticity;
                    const float edge = position[axis] + offset[axis];
                    position[axis] = Mathf::SmoothDamp(position[axis], edge, speed, smoothTime, dt);
                    // The spring's tail would creep on for ever: close enough is there.
                    if (std::abs(edge - position[axis]) < 0.01f) {
                        position[axis] = edge;
                        speed = 0.0f;
                    }
                    _velocity[axis] = speed;
                } else if (_inertia) {
                    // The power makes the loss independent of the frame rate: at 0.135, two steps
                    // of half a second keep about 0.367 each, again 0.135 together.
                    _velocity[axis] *= std::pow(_decelerationRate, dt);
                    // Multiplying alone would hardly ever reach zero, so below one unit per second
                    // the glide ends.
                    if (std::abs(_velocity[axis]) < 1.0f) _velocity[axis] = 0.0f;
                    position[axis] += _velocity[axis] * dt;
                } else {
                    _velocity[axis] = 0.0f;
                }
            }
            // The bounds still describe the content before this step, so the whole step is passed
            // as the delta.
            if (_movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
            SetContentAnchoredPosition(position);
        }
        if (_dragging && _inertia) {
            const Vector2 dragVelocity = (content->AnchoredPosition() - _previousPosition) / dt;
            // The speed is blended in, so one jerky frame does not decide the release: a frame of
            // 0.02 seconds counts for 0.2, and frames of 0.1 or longer replace the old value.
            _velocity = glm::mix(_velocity, dragVelocity, std::min(1.0f, dt * 10.0f));
        }
    }
    const Vector2 position = content->AnchoredPosition();
    // Comparing with the last frame also catches moves and resizes made by layout or other code,
    // not only by scrolling.
    if (_hasPrevious && (_contentBounds != _previousContent || _viewBounds != _previousView || position != _previousPosition))
        onValueChanged.Raise(NormalizedPosition());
    _previousContent = _contentBounds;
    _previousView = _viewBounds;
    // This was read before the event, so a move made by a handler shows up as a change in the next
    // frame. The drag speed is measured from it as well.
    _previousPosition = position;
    _hasPrevious = true;
    // The softer spring thus applies only in frames in which a wheel event came.
    _scrolling = false;
}

}  // namespace engine
