#pragma once

#include <cstdint>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Color.h"
#include "engine/Math/Types.h"
#include "engine/Rendering/UiDrawQueue.h"
#include "engine/Widgets/IWidgetListener.h"
#include "engine/Widgets/ImageGeometry.h"

namespace engine {

class Camera;
class Canvas;
class CanvasGroup;
class CanvasRenderer;
class ICanvasRaycastFilter;
class RectTransform;

// A run of a graphic's triangles that samples one texture.
struct GraphicPart {
    UiTexture texture;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Something an interface element draws: a colour, geometry in its rectangle, and whether pointer
// events may hit it. Its geometry is rebuilt only when it changed; its canvas batches it.
class Graphic : public FrameFreeBehaviour, public IWidgetListener {
    CAMPER_FIELDS(Graphic, FrameFreeBehaviour, _color, _raycastTarget)

public:
    ~Graphic() override;

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color);
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // The element's rectangle; added with the graphic when missing.
    RectTransform& GetRectTransform() const;
    CanvasRenderer& GetCanvasRenderer() const;
    Canvas* GetCanvas() const;
    // Where it drew in its canvas's last rebuild (0 first, at the back); -1 when it was not visited.
    int DrawOrder() const { return _drawOrder; }

    // The geometry (and its textures) is made again before the next draw.
    void SetVerticesDirty();
    // The layout the element is in runs again before the next draw: what it asks of it may have changed.
    void SetLayoutDirty();

    // True when the point is inside the rectangle and nothing at or above the element turns it down: a
    // raycast filter, or a canvas group that lets pointer hits through. Ignores `RaycastTarget`, which the
    // raycaster checks.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    // Fades the renderer's colour (not the graphic's own) to `target` over `duration` seconds, scaled
    // time unless `ignoreTimeScale`. `useAlpha` / `useRgb` pick the channels that move. A duration of 0
    // or less sets it at once; a new fade replaces the running one.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRgb = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // In local units, with the graphic's colour; rebuilt on demand.
    const WidgetGeometry& Geometry();
    const std::vector<GraphicPart>& Parts();

    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override { SetVerticesDirty(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Fills the geometry in local units for `rect` (min, max). The default is one quad of the colour.
    virtual void PopulateMesh(Vector2 min, Vector2 max, WidgetGeometry& geometry, std::vector<GraphicPart>& parts);
    // The setters of a graphic's looks: a new value makes the geometry again.
    template <class T, class V>
    void SetProperty(T& field, V&& value) {
        if (field == value) return;
        field = std::forward<V>(value);
        SetVerticesDirty();
    }
    // The setters of what also changes the graphic's preferred size.
    template <class T, class V>
    void SetLayoutProperty(T& field, V&& value) {
        if (field == value) return;
        field = std::forward<V>(value);
        SetVerticesDirty();
        SetLayoutDirty();
    }
    // One part over all of `geometry` with `texture`.
    static void SinglePart(const WidgetGeometry& geometry, UiTexture texture, std::vector<GraphicPart>& parts);

private:
    friend class Canvas;

    // A raycast filter or canvas group at or above the element, in the order a walk up meets them.
    struct RaycastLink {
        Ref<Component> component;
        const Behaviour* behaviour = nullptr;
        const ICanvasRaycastFilter* filter = nullptr;
        const CanvasGroup* group = nullptr;
    };
    // An object on the way up and how many components it had when the links were found.
    struct RaycastLevel {
        const SceneObject* object = nullptr;
        size_t components = 0;
    };

    void AppendTo(UiBatch& batch, float groupAlpha, bool clipped, const Vector4& clip);
    void MarkCanvasDirty() const;
    // The element's rectangle when it has one; kept, as graphics ask for it all the time.
    RectTransform* FindRect() const;
    // Found again only when the objects above or their components changed.
    const std::vector<RaycastLink>& RaycastLinks() const;

    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    bool _raycastTarget = true;

    WidgetGeometry _geometry;
    std::vector<GraphicPart> _parts;
    bool _verticesDirty = true;
    int _drawOrder = -1;

    mutable Ref<RectTransform> _rect;
    mutable Ref<CanvasRenderer> _renderer;
    mutable std::vector<RaycastLevel> _raycastLevels;
    mutable std::vector<RaycastLink> _raycastLinks;
};

}  // namespace engine
