#pragma once

#include <cstdint>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/UiDrawQueue.h"

namespace engine {

class Camera;
class Graphic;
class RectTransform;

// The numbers are what content uses.
enum class CanvasRenderMode { ScreenSpace = 0, WorldSpace = 1 };

// The root of an interface: every graphic below it draws in one batch, in hierarchy order (a later
// sibling draws over an earlier one). A screen-space canvas covers the screen: its rectangle is the
// screen's size divided by its scale, the scale following the screen's size against a reference
// resolution (or a constant factor), and it is drawn over the view in sorting order. A world-space
// canvas is an object in the scene whose rectangle the designer sizes; its event camera (the main
// camera when none is set) turns pointer positions into points on it.
//
// The batch is rebuilt only when something in the canvas changed, just before the frame is drawn (or
// at `ForceUpdateCanvases`). A canvas below another enabled canvas draws in that one's batch.
class Canvas final : public FrameFreeBehaviour, public IUiBatchSource {
    CAMPER_FIELDS(Canvas, FrameFreeBehaviour, _renderMode, _sortingOrder, _worldCamera, _scaleWithScreenSize,
                  _referenceResolution, _matchWidthOrHeight, _scaleFactor, _referencePixelsPerUnit)

public:
    ~Canvas() override;

    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    Camera* WorldCamera() const { return _worldCamera.Get(); }
    void SetWorldCamera(Camera* camera);
    // Null for screen space; the world camera, or the main one, for world space.
    Camera* EventCamera() const;

    bool ScaleWithScreenSize() const { return _scaleWithScreenSize; }
    void SetScaleWithScreenSize(bool scale);
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    // Sizes that are not finite or not positive are refused.
    void SetReferenceResolution(Vector2 resolution);
    // 0 follows the width, 1 the height, between them a blend (in log space).
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);
    // The constant factor when not scaling with the screen; not positive or not finite is refused.
    void SetConstantScaleFactor(float factor);
    // What the canvas is scaled by now (1 for world space).
    float ScaleFactor() const;
    // Sprite pixels per interface unit are the sprite's pixels per unit over this.
    float ReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }

    bool IsRootCanvas() const;
    // The top enabled canvas this one draws in (itself when root).
    Canvas* RootCanvas();
    RectTransform& GetRectTransform();

    // Something below changed: the root's batch is rebuilt before the next frame is drawn.
    void SetDirty();
    bool IsDirty() const;
    // Layout, then geometry of what changed, now.
    void Rebuild();
    // How often the batch was rebuilt; tests and benchmarks read it.
    uint64_t RebuildCount() const { return _rebuilds; }
    const UiBatch& Batch() const override { return _batch; }
    // The graphics of the last rebuild in draw order (back to front), drawn or clipped away.
    const std::vector<Graphic*>& Graphics() const { return _graphics; }

    // Brings every canvas of the runtime up to date: screen sizes, queued layouts, batches.
    static void ForceUpdateCanvases();
    // Enabled root canvases in the order they were enabled.
    static const std::vector<Canvas*>& AllRoots();
    // After `object` moved in the hierarchy: canvases at or below it find their root again.
    static void HierarchyChangedBelow(SceneObject& object);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasUpdateRegistry;
    friend class Graphic;

    // What the interface asks of a component's kind, found once per type: a dynamic cast compares
    // type names as text, which the batch and the raycasts cannot afford for every component.
    enum Kind : uint8_t {
        KIND_BEHAVIOUR = 1,
        KIND_GROUP = 2,
        KIND_MASK = 4,
        KIND_GRAPHIC = 8,
        KIND_FILTER = 16,
    };
    static uint8_t KindOf(const Component& component);

    void UpdateRoot();
    void UpdateScreenRect();
    void BuildBatch();

    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpace;
    int _sortingOrder = 0;
    Ref<Camera> _worldCamera;
    // A phone held either way: follow the screen from a landscape reference.
    bool _scaleWithScreenSize = true;
    Vector2 _referenceResolution{1280.0f, 720.0f};
    float _matchWidthOrHeight = 0.5f;
    float _scaleFactor = 1.0f;
    float _referencePixelsPerUnit = 100.0f;

    UiBatch _batch;
    std::vector<Graphic*> _graphics;
    bool _dirty = true;
    bool _queued = false;
    uint64_t _rebuilds = 0;
};

}  // namespace engine
