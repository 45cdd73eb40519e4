#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Math/Types.h"
#include "engine/Widgets/ICanvasRaycastFilter.h"

namespace engine {

// Clips what is drawn below its element to the element's rectangle (on screen-space canvases, as an
// axis-aligned box), and turns down pointer hits outside it: a scroll view's viewport.
class RectMask2D final : public FrameFreeBehaviour, public ICanvasRaycastFilter {

public:
    // xMin, yMin, xMax, yMax of the element's world corners.
    Vector4 ClipRect() const;
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

protected:
    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

private:
    void Changed();
};

}  // namespace engine
