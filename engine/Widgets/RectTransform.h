#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Types.h"

namespace engine {

class Camera;
class Canvas;

// A rectangle in its parent rectangle's space: x, y of the bottom-left corner, width, height.
struct WidgetRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside.
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend bool operator==(const WidgetRect&, const WidgetRect&) = default;
};

// The layout of an interface element inside its parent's rectangle. The anchors (0..1 of the parent's
// size) fix the element's corners to the parent: equal anchors pin a point, apart they stretch. The
// size delta is what the rectangle has beyond the anchors' span; the anchored position is where the
// pivot sits from the anchors' reference point (the anchors lerped by the pivot). The rectangle is
// relative to the pivot, which is the object's local origin; the transform's local x and y follow from
// it, while its z, rotation and scale stay free. Without a parent rectangle the anchors span nothing
// and the anchored position is the local position.
//
// Everything is kept current at once: a change of size reaches the children's rectangles, the
// canvas and the widgets below (`IWidgetListener`) before the setter returns. Moving the transform by
// other means moves the anchored position with it.
class RectTransform final : public FrameFreeBehaviour, public ITransformWatcher {
    CAMPER_FIELDS(RectTransform, FrameFreeBehaviour, _anchorMin, _anchorMax, _anchoredPosition, _sizeDelta,
                  _pivot)

public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    ~RectTransform() override;

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector2 SizeDelta() const;
    void SetSizeDelta(Vector2 size);
    // Sets the size along one axis by changing the size delta, whatever the anchors span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Corners relative to the anchors: offsetMin from the bottom-left anchor, offsetMax from the top-right.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);

    // In local space (origin at the pivot).
    WidgetRect Rect() const;
    Vector2 Size() const { return Rect().Size(); }
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    void GetWorldCorners(Vector3 corners[4]) const;
    RectTransform* ParentRect() const;
    // The nearest enabled canvas at or above this element; null outside every canvas.
    Canvas* GetCanvas() const;
    // The root canvas whose batch this element draws in: the top enabled one above it.
    Canvas* DrawingCanvas() const;
    // Marks the drawing canvas's batch for a rebuild.
    void SetCanvasDirty() const;


    // ---- points ----
    // `camera` null: screen space, where screen pixels (from the bottom-left, y up) are world x and y.
    // Otherwise the ray through the point from that camera. False when the ray misses the rectangle's
    // plane (parallel to it, or the plane behind the camera).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& world);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera);

protected:
    void OnCreate() override;
    void OnEnable() override { NotifyParent(); }
    void OnDisable() override { NotifyParent(); }

private:
    friend class Canvas;

    void TransformChanged() override;
    void HierarchyChanged() override;
    void Attach() const;
    // Brings the local position and size in line with the parent's rectangle; tells the children when
    // the rectangle changed.
    void Refresh();
    void SetDriven(Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 localScale);
    void NotifyDimensions();
    // Tells the parent's widgets (and the parent it left, when it moved) that a child changed.
    void NotifyParent();
    void ForgetCanvas();
    // World to local, kept until the transform's matrix changes: raycasts ask it of every graphic.
    const glm::mat4& WorldToLocal() const;
    // Where the ray through the screen point meets the rectangle's plane, in world and local space.
    static bool MeetPlane(const RectTransform& rect, Vector2 screenPoint, const Camera* camera, Vector3* world,
                          Vector2* local);

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _anchoredPosition{0.0f};
    Vector2 _sizeDelta{100.0f};
    Vector2 _pivot{0.5f};

    // The anchors' reference point and the rectangle as last applied to the transform.
    mutable Vector2 _anchorReference{0.0f};
    mutable WidgetRect _rect;
    mutable bool _attached = false;
    mutable Ref<Canvas> _canvas;
    mutable Ref<Canvas> _drawingCanvas;
    mutable bool _canvasKnown = false;
    mutable glm::mat4 _inverse{1.0f};
    mutable bool _inverseKnown = false;
    // The parent last told of this child, so the one it left hears of it too.
    Ref<SceneObject> _toldParent;
    bool _writing = false;
};

}  // namespace engine
