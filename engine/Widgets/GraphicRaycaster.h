#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Widgets/EventData.h"

namespace engine {

class Camera;
class Canvas;

// Finds what the pointer is over on the canvas beside it: the graphics that are raycast targets and
// whose `Graphic::Raycast` takes the point, front first (a later draw over an earlier one). World-space
// canvases are seen through their event camera; what lies behind it is not hit. A nested canvas's
// graphics are this raycaster's unless that canvas has an enabled raycaster of its own.
class GraphicRaycaster final : public FrameFreeBehaviour {
    CAMPER_FIELDS(GraphicRaycaster, FrameFreeBehaviour, _ignoreReversedGraphics)

public:
    // Graphics turned away from the camera (or from the screen) are not hit.
    bool IgnoreReversedGraphics() const { return _ignoreReversedGraphics; }
    void SetIgnoreReversedGraphics(bool ignore) { _ignoreReversedGraphics = ignore; }

    // The canvas on the same object; null when there is none.
    Canvas* GetCanvas() const;
    // The camera a world-space canvas is seen through; null for screen space.
    const Camera* EventCamera() const;

    // Appends the hits at the pointer's position to `results`, front first. Brings the canvases up to
    // date first, so what changed this frame is hit where it now is.
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    // Enabled raycasters in the order they were enabled.
    static const std::vector<GraphicRaycaster*>& AllEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Covers(const Canvas& own, const Graphic& graphic) const;

    // Interface quads are one-sided: the back of a panel turned round is not a button.
    bool _ignoreReversedGraphics = true;

    // Every raycast asks for it, of every raycaster.
    mutable Ref<Canvas> _canvas;
};

}  // namespace engine
