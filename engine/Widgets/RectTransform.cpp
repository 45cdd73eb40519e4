/*
 * Keeps a rectangle and the object's local x and y in step with the anchors, pivot, size delta and
 * anchored position, and works out where screen points fall on it. A setter refuses values that
 * are not finite, attaches, writes its fields and runs Refresh, which lays the element out against
 * its parent's rectangle. When the rectangle changed, NotifyDimensions carries this on to the
 * canvas, the widgets, the children and the parent. In the other direction the transform reports
 * moves and new parents through TransformChanged and HierarchyChanged, and `_writing` marks the
 * moves that Refresh makes itself.
 */
#include "engine/Widgets/RectTransform.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Rendering/Camera.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/IWidgetListener.h"
#include "engine/Widgets/ScreenPoints.h"

namespace engine {

CAMPER_DEFINE_FIELDS(RectTransform)
CAMPER_REGISTER_TYPE(RectTransform)

namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool Refused(Vector2 v, const char* what, const Object* context) {
    if (Finite(v)) return false;
    Log::Warning(fmt::format("A rectangle's {} must be finite; it stays as it was.", what), context);
    return true;
}

template <class F>
void ForEachChildRect(SceneObject& object, F&& visit) {
    // The count is read again on every turn, so a visit that removes children does not run past
    // the end.
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (RectTransform* child = object.ChildAt(i)->GetComponent<RectTransform>()) visit(*child);
}

template <class F>
void ForEachListener(SceneObject& object, F&& notify) {
    for (size_t i = 1; i < object.ComponentCount(); ++i)
        if (auto* listener = dynamic_cast<IWidgetListener*>(object.ComponentAt(i))) notify(*listener);
}
}  // namespace

// Only its own registration is taken back; another watcher set in the meantime stays.
RectTransform::~RectTransform() {
    // The object's transform outlives its components, also while the object is being destroyed.
    if (_attached && GetTransform().Watcher() == this) GetTransform().SetWatcher(nullptr);
}

void RectTransform::OnCreate() { Attach(); }

// Const because getters call it: an element asked for its rectangle before OnCreate is laid out on
// that first question, and later calls return at once.
void RectTransform::Attach() const {
    if (_attached) return;
    auto& self = const_cast<RectTransform&>(*this);
    // Set before Refresh, which asks the parent for its rectangle. A parent not yet attached then
    // lays itself out and comes back to this child, which must take the plain Refresh path and not
    // attach a second time.
    self._attached = true;
    // Whatever content held, the numbers used stay finite.
    for (Vector2* v : {&self._anchorMin, &self._anchorMax, &self._anchoredPosition, &self._sizeDelta, &self._pivot})
        if (!Finite(*v)) {
            Log::Warning("A rectangle read from content holds a value that is not finite; it counts as 0.", this);
            *v = Vector2(0.0f);
        }
    GetTransform().SetWatcher(&self);
    self.Refresh();
}


// Looks at the direct parent only: a plain object in between leaves the element without a parent
// rectangle.
RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = GetSceneObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// Example: a parent rectangle of x -200, y -100, 400 by 200, anchors (0,0) and (1,1), size delta
// (-20,-20) and a centred pivot give a0 = (-200,-100), a1 = (200,100) and size (380,180). The
// reference point is (0,0) and the rectangle starts at (-190,-90).
void RectTransform::Refresh() {
    Vector2 parentMin(0.0f), parentSize(0.0f);
    if (const RectTransform* parent = ParentRect()) {
        const WidgetRect r = parent->Rect();
        parentMin = r.Min();
        parentSize = r.Size();
    }
    const Vector2 a0 = parentMin + _anchorMin * parentSize;
    const Vector2 a1 = parentMin + _anchorMax * parentSize;
    const Vector2 size = a1 - a0 + _sizeDelta;
    _anchorReference = a0 + (a1 - a0) * _pivot;
    // The origin is the pivot, so the corner lies the pivot's share of the size to the left and
    // below.
    const WidgetRect rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};

    Transform& transform = GetTransform();
    const Vector3 local = transform.LocalPosition();
    const Vector3 wanted(_anchorReference + _anchoredPosition, local.z);
    if (local != wanted) {
        // Without the flag TransformChanged would work the anchored position out again from the
        // sum just written, and rounding would creep into the stored value.
        _writing = true;
        transform.SetLocalPosition(wanted);
        _writing = false;
    }
    // A mere move ends here: the children are placed in this element's local space and travel with
    // the transform. The new rectangle is stored before anyone is told, because the children read
    // it in their own Refresh.
    if (rect == _rect) return;
    _rect = rect;
    NotifyDimensions();
}

// The parent hears last, when the subtree below already has its new sizes. A child that was never
// attached is attached here, which lays it out as well.
void RectTransform::NotifyDimensions() {
    SetCanvasDirty();
    SceneObject& object = GetSceneObject();
    ForEachListener(object, [](IWidgetListener& l) { l.OnRectTransformDimensionsChange(); });
    ForEachChildRect(object, [](RectTransform& child) {
        if (child._attached) child.Refresh();
        else child.Attach();
    });
    NotifyParent();
}

// After a change of parent both sides are told, the one left first. Storing the new parent before
// telling it keeps a nested call from telling the old one again.
void RectTransform::NotifyParent() {
    SceneObject* parent = GetSceneObject().Parent();
    if (SceneObject* left = _toldParent.Get(); left && left != parent)
        ForEachListener(*left, [](IWidgetListener& l) { l.OnRectTransformChildrenChanged(); });
    _toldParent = parent;
    if (parent) ForEachListener(*parent, [](IWidgetListener& l) { l.OnRectTransformChildrenChanged(); });
}

// Example: with the reference point at (50,0), a tween that puts the local position at (80,10)
// leaves an anchored position of (30,10). The inverse matrix is dropped for the element's own
// writes too, since these also move it.
void RectTransform::TransformChanged() {
    _inverseKnown = false;
    if (!_writing && _attached) {
        // Moved by other means (a tween, a physics sync): the anchored position follows.
        _anchoredPosition = Vector2(GetTransform().LocalPosition()) - _anchorReference;
    }
    SetCanvasDirty();
}

// The old canvas is marked while it is still remembered, so it rebuilds its batch without this
// element. The children remember the same canvases and must forget them too.
void RectTransform::ForgetCanvas() {
    if (Canvas* old = _drawingCanvas.Get()) old->SetDirty();
    _canvas = Ref<Canvas>();
    _drawingCanvas = Ref<Canvas>();
    _canvasKnown = false;
    ForEachChildRect(GetSceneObject(), [](RectTransform& child) { child.ForgetCanvas(); });
}

// The canvases are forgotten before Refresh, so that marking one dirty finds the new one. Refresh
// stays silent when the rectangle comes out the same under the new parent, hence the canvas and
// the parents are told here in any case.
void RectTransform::HierarchyChanged() {
    _inverseKnown = false;
    ForgetCanvas();
    Canvas::HierarchyChangedBelow(GetSceneObject());
    Refresh();
    SetCanvasDirty();
    NotifyParent();
    GetSceneObject().ForEachInHierarchy([](SceneObject& o) {
        ForEachListener(o, [](IWidgetListener& l) { l.OnTransformParentChanged(); });
    });
}

// One walk to the root fills both references: the first enabled canvas met is the nearest, the
// last one met is the top. With none found, or once the found one is gone, the next call searches
// again.
Canvas* RectTransform::GetCanvas() const {
    if (!_canvasKnown || !_canvas) {
        _canvasKnown = true;
        _canvas = Ref<Canvas>();
        _drawingCanvas = Ref<Canvas>();
        for (SceneObject* o = &GetSceneObject(); o; o = o->Parent())
            if (Canvas* c = o->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) {
                if (!_canvas) _canvas = c;
                _drawingCanvas = c;
            }
    }
    return _canvas.Get();
}

Canvas* RectTransform::DrawingCanvas() const {
    // Called for its side effect of bringing `_drawingCanvas` up to date.
    GetCanvas();
    return _drawingCanvas.Get();
}

void RectTransform::SetCanvasDirty() const {
    if (Canvas* canvas = DrawingCanvas()) canvas->SetDirty();
}

// ---- values ----

void RectTransform::SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, _anchorMax); }
void RectTransform::SetAnchorMax(Vector2 anchor) { SetAnchors(_anchorMin, anchor); }

// Both values are checked before either is written, and one Refresh serves both, so no listener
// sees a new minimum with an old maximum. Values outside 0..1 are accepted.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (Refused(min, "anchor", this) || Refused(max, "anchor", this)) return;
    Attach();
    _anchorMin = min;
    _anchorMax = max;
    Refresh();
}

// The anchored position keeps its number, so the visible rectangle shifts: with anchors on one
// point and a width of 100, going from pivot x 0.5 to 0 moves the left edge from -50 to 0 in local
// space.
void RectTransform::SetPivot(Vector2 pivot) {
    if (Refused(pivot, "pivot", this)) return;
    Attach();
    _pivot = pivot;
    Refresh();
}

Vector2 RectTransform::AnchoredPosition() const {
    Attach();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    if (Refused(position, "anchored position", this)) return;
    Attach();
    _anchoredPosition = position;
    Refresh();
}

Vector2 RectTransform::SizeDelta() const { return _sizeDelta; }

void RectTransform::SetSizeDelta(Vector2 size) {
    if (Refused(size, "size", this)) return;
    Attach();
    _sizeDelta = size;
    Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!std::isfinite(size)) {
        Log::Warning("A rectangle's size must be finite; it stays as it was.", this);
        return;
    }
    const int i = static_cast<int>(axis);
    // The size is the anchors' span plus the size delta. Example: a size of 380 with a delta of
    // -20 means a span of 400, so asking for 300 sets the delta to -100.
    const float span = Size()[i] - _sizeDelta[i];
    Vector2 delta = _sizeDelta;
    delta[i] = size - span;
    SetSizeDelta(delta);
}

// The span's share cancels out, leaving only the size delta. Example: anchored at 10 with a delta
// of 100 and pivot 0.5, the offsets are -40 and 60.
Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - _sizeDelta * _pivot; }
Vector2 RectTransform::OffsetMax() const { return AnchoredPosition() + _sizeDelta * (Vector2(1.0f) - _pivot); }

// The top-right corner stays put. Example: from offsets -40 and 60 with pivot 0.5, a new minimum
// of -20 is a change of 20: the delta drops from 100 to 80, the anchored position goes from 10 to
// 20, and the maximum is still 20 + 40 = 60. The delta is written directly so that
// SetAnchoredPosition lays out once for both.
void RectTransform::SetOffsetMin(Vector2 offset) {
    if (Refused(offset, "offset", this)) return;
    const Vector2 change = offset - OffsetMin();
    _sizeDelta -= change;
    SetAnchoredPosition(_anchoredPosition + change * (Vector2(1.0f) - _pivot));
}

// The mirror case: the size grows by the change and the pivot moves by its share of it, which
// holds the bottom-left corner.
void RectTransform::SetOffsetMax(Vector2 offset) {
    if (Refused(offset, "offset", this)) return;
    const Vector2 change = offset - OffsetMax();
    _sizeDelta += change;
    SetAnchoredPosition(_anchoredPosition + change * _pivot);
}

WidgetRect RectTransform::Rect() const {
    Attach();
    return _rect;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const WidgetRect r = Rect();
    const Transform& t = GetTransform();
    corners[0] = t.TransformPoint({r.x, r.y, 0.0f});
    corners[1] = t.TransformPoint({r.x, r.y + r.height, 0.0f});
    corners[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    corners[3] = t.TransformPoint({r.x + r.width, r.y, 0.0f});
}

void RectTransform::SetDriven(Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 localScale) {
    Attach();
    const Vector3 scale(localScale, 1.0f);
    if (GetTransform().LocalScale() != scale) GetTransform().SetLocalScale(scale);
    // Anchors at zero and a centred pivot are forced, whatever was set before. When nothing
    // differs the call ends without a layout.
    if (_anchorMin == Vector2(0.0f) && _anchorMax == Vector2(0.0f) && _pivot == Vector2(0.5f) &&
        _anchoredPosition == anchoredPosition && _sizeDelta == sizeDelta)
        return;
    _anchorMin = _anchorMax = Vector2(0.0f);
    _pivot = Vector2(0.5f);
    _anchoredPosition = anchoredPosition;
    _sizeDelta = sizeDelta;
    Refresh();
}

// ---- points ----

const glm::mat4& RectTransform::WorldToLocal() const {
    // Watching the transform, the rectangle hears of every move of it or of a parent.
    const bool watching = _attached && GetTransform().Watcher() == this;
    // While this element is not the transform's watcher nothing would clear the flag, so the
    // inverse is worked out on every call and not marked as known.
    if (!_inverseKnown || !watching) {
        _inverse = glm::inverse(GetTransform().LocalToWorldMatrix());
        _inverseKnown = watching;
    }
    return _inverse;
}

bool RectTransform::MeetPlane(const RectTransform& rect, Vector2 screenPoint, const Camera* camera, Vector3* world,
                              Vector2* local) {
    if (!Finite(screenPoint)) return false;
    // In the rectangle's own space its plane is z = 0, and the ray's parameter is the world distance.
    const glm::mat4& toLocal = rect.WorldToLocal();
    // Screen space: the point is on the screen's plane and looks along z.
    Vector3 origin(screenPoint, 0.0f);
    Vector3 direction(0.0f, 0.0f, 1.0f);
    glm::vec4 from, along;
    if (camera) {
        const Ray ray = ScreenPointToRay(*camera, screenPoint);
        origin = ray.Origin();
        direction = ray.Direction();
        from = toLocal * glm::vec4(origin, 1.0f);
        along = toLocal * glm::vec4(direction, 0.0f);
    } else {
        // The product of the matrix with (x, y, 0, 1), written out by columns; the direction (0,
        // 0, 1, 0) picks just the third column.
        from = toLocal[0] * screenPoint.x + toLocal[1] * screenPoint.y + toLocal[3];
        along = toLocal[2];
    }
    // Edge-on to the view (or a flattened matrix): no point meets it.
    const Vector3 normal(toLocal[0][2], toLocal[1][2], toLocal[2][2]);
    // Measured against the normal's length, so the element's scale does not matter: for a
    // direction of length 1 the cosine to the normal must reach about 1e-6. The negated form also
    // turns away NaN.
    if (!(along.z * along.z >= 1e-12f * glm::dot(normal, normal))) return false;
    const float distance = -from.z / along.z;
    // Without a camera the plane may lie on either side of z = 0, so a negative distance counts as
    // a hit.
    if (camera && distance < 0.0f) return false;
    if (local) {
        *local = Vector2(from) + Vector2(along) * distance;
        if (!Finite(*local)) return false;
    }
    if (world) *world = origin + direction * distance;
    return true;
}

bool RectTransform::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                       const Camera* camera, Vector3& world) {
    return MeetPlane(rect, screenPoint, camera, &world, nullptr);
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                       const Camera* camera, Vector2& local) {
    return MeetPlane(rect, screenPoint, camera, nullptr, &local);
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                 const Camera* camera) {
    Vector2 local;
    // Both the point and the rectangle are in local space, so rotation and scale are already
    // accounted for.
    return MeetPlane(rect, screenPoint, camera, nullptr, &local) && rect.Rect().Contains(local);
}

}  // namespace engine
