/*
 * Turns a pointer position into a list of the graphics under it, testing the root canvas's
 * graphics from the last to the first. Raycast settles the camera and view direction once, then
 * puts each graphic through ever more specific tests before it records a hit. Enabled raycasters
 * register in a runtime service; a raycast reads that list to learn whether others share its root
 * canvas, in which case Covers decides whose graphic it is.
 */
#include "engine/Widgets/GraphicRaycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Runtime.h"
#include "engine/Rendering/Camera.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/Graphic.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

CAMPER_DEFINE_FIELDS(GraphicRaycaster)
CAMPER_REGISTER_TYPE(GraphicRaycaster)

namespace {
struct GraphicRaycasters {
    std::vector<GraphicRaycaster*> enabled;
};

// Gives AllEnabled something to refer to while the service does not exist, so that reading the
// list does not have to create it.
const std::vector<GraphicRaycaster*>& NoRaycasters() {
    static const std::vector<GraphicRaycaster*> none;
    return none;
}

// The nearest enabled canvas strictly above `canvas`'s object.
Canvas* CanvasAbove(const Canvas& canvas) {
    for (SceneObject* o = canvas.GetSceneObject().Parent(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

bool HasEnabledRaycaster(const Canvas& canvas) {
    const GraphicRaycaster* raycaster = canvas.GetSceneObject().GetComponent<GraphicRaycaster>();
    return raycaster && raycaster->IsActiveAndEnabled();
}
}  // namespace

const std::vector<GraphicRaycaster*>& GraphicRaycaster::AllEnabled() {
    const GraphicRaycasters* raycasters = FindService<GraphicRaycasters>();
    return raycasters ? raycasters->enabled : NoRaycasters();
}

void GraphicRaycaster::OnEnable() { Service<GraphicRaycasters>().enabled.push_back(this); }

void GraphicRaycaster::OnDisable() {
    if (GraphicRaycasters* raycasters = FindService<GraphicRaycasters>()) std::erase(raycasters->enabled, this);
}

Canvas* GraphicRaycaster::GetCanvas() const {
    if (!_canvas) _canvas = GetSceneObject().GetComponent<Canvas>();
    return _canvas.Get();
}

const Camera* GraphicRaycaster::EventCamera() const {
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->RootCanvas()->EventCamera() : nullptr;
}

bool GraphicRaycaster::Covers(const Canvas& own, const Graphic& graphic) const {
    const Canvas* canvas = graphic.GetCanvas();
    // Nested canvases are rare; most graphics answer here.
    if (canvas == &own) return true;
    // The walk goes up from the graphic's canvas, and the first enabled raycaster met before `own`
    // claims the graphic. With A above B above C and raycasters on A and B, a graphic on C is not
    // A's. Running out of canvases means the graphic is not under `own`, which also gives false.
    for (; canvas && canvas != &own; canvas = CanvasAbove(*canvas))
        if (HasEnabledRaycaster(*canvas)) return false;
    return canvas == &own;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    if (!IsActiveAndEnabled()) return;
    Canvas* canvas = GetCanvas();
    const Vector2 point = eventData.position;
    if (!canvas || !canvas->IsActiveAndEnabled() || !std::isfinite(point.x) || !std::isfinite(point.y)) return;
    // Has to come before the graphics list and the draw orders are read, since a rebuild can
    // change both.
    Canvas::ForceUpdateCanvases();
    Canvas* root = canvas->RootCanvas();
    const Camera* camera = root->EventCamera();
    if (root->RenderMode() == CanvasRenderMode::WorldSpace && !camera) return;
    const Vector3 viewForward = camera ? camera->GetTransform().Forward() : Vector3(0.0f, 0.0f, 1.0f);
    const Vector3 viewFrom = camera ? camera->GetTransform().Position() : Vector3(0.0f);
    // Alone on a root canvas, the raycaster has every graphic of the batch to itself.
    bool shared = canvas != root;
    for (const GraphicRaycaster* other : AllEnabled())
        shared = shared || (other != this && other->GetCanvas() && other->GetCanvas()->RootCanvas() == root);

    const std::vector<Graphic*>& graphics = root->Graphics();
    // The index is lowered right after the test, so three graphics are visited as 2, 1, 0 and an
    // empty list is skipped without the unsigned index wrapping into the loop.
    for (size_t i = graphics.size(); i-- > 0;) {
        const Graphic& graphic = *graphics[i];
        if (!graphic.RaycastTarget() || (shared && !Covers(*canvas, graphic))) continue;
        // The z axis of the graphic's matrix: its facing, and the normal of its plane.
        const glm::mat4& toWorld = graphic.GetTransform().LocalToWorldMatrix();
        const Vector3 facing(toWorld[2]);
        // Only the sign matters, so the scale left in `facing` does no harm. A graphic seen
        // exactly edge-on gives 0 and is dropped too.
        if (_ignoreReversedGraphics && glm::dot(facing, viewForward) <= 0.0f) continue;
        if (!graphic.Raycast(point, camera)) continue;
        Vector3 world;
        float distance = 0.0f;
        if (camera) {
            if (!RectTransform::ScreenPointToWorldPointInRectangle(graphic.GetRectTransform(), point, camera, world))
                continue;
            // Measured along the view direction, not as the straight line to the point. A negative
            // value lies behind the camera, and the negated test below also drops NaN.
            distance = glm::dot(world - viewFrom, viewForward);
            if (!(distance >= 0.0f)) continue;
        } else {
            // Straight along z onto the graphic's plane; the hit says the plane is not edge-on.
            const Vector3 on(toWorld[3]);
            // Solves the plane equation for z. With facing (0.6, 0, 0.8), the graphic at (0, 0, 5)
            // and the point at x = 4, z is 5 - 2.4 / 0.8 = 2.
            world = Vector3(point, on.z - (facing.x * (point.x - on.x) + facing.y * (point.y - on.y)) / facing.z);
        }
        RaycastResult& hit = results.emplace_back();
        hit.object = &graphic.GetSceneObject();
        hit.graphic = const_cast<Graphic*>(&graphic);
        hit.sortingOrder = root->SortingOrder();
        hit.depth = graphic.DrawOrder();
        hit.distance = distance;
        hit.worldPosition = world;
        hit.screenPosition = point;
        // Counts hits already in `results` before this call: the first one appended after two
        // others gets 2.
        hit.index = static_cast<int>(results.size()) - 1;
    }
}

}  // namespace engine
