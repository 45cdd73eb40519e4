/*
 * Builds an interface element's triangles on demand, appends them to a canvas batch, and handles
 * pointer hits and colour fades. Setters mark the geometry dirty and notify the canvas; Geometry
 * then rebuilds through the virtual PopulateMesh when next asked, and AppendTo transforms and
 * tints the result. Fades live in a runtime service that steps the renderer's colour once per
 * frame, so the graphic's own colour and its cached vertices stay as they are. Raycast tests the
 * rectangle, then walks a cached list of the filters and groups from the element upwards.
 */
#include "engine/Widgets/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/CanvasRenderer.h"
#include "engine/Widgets/ICanvasRaycastFilter.h"
#include "engine/Widgets/LayoutRebuilder.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

CAMPER_DEFINE_FIELDS(Graphic)

namespace {
struct ColorFade {
    Ref<CanvasRenderer> renderer;
    Color from;
    Color to;
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool unscaled = false;
};

// The running cross-fades of the runtime, stepped once per frame.
class ColorFades {
public:
    // The runtime owns this service and outlives it.
    ColorFades() : _runtime(&Runtime::Current()) {
        _token = _runtime->AddFrameSystem([this] { Step(); });
    }
    ~ColorFades() { _runtime->RemoveFrameSystem(_token); }
    ColorFades(const ColorFades&) = delete;
    ColorFades& operator=(const ColorFades&) = delete;

    void Start(CanvasRenderer& renderer, Color to, float duration, bool unscaled) {
        Stop(renderer);
        // The fade starts from the colour the renderer has now, so one that replaces a
        // half-finished fade goes on from there without a jump.
        _fades.push_back({Ref<CanvasRenderer>(&renderer), renderer.GetColor(), to, duration, 0.0f, unscaled});
    }
    void Stop(const CanvasRenderer& renderer) {
        // Besides this renderer's fade, it sweeps out entries whose renderer is gone. Start calls
        // it first, which keeps at most one live fade per renderer.
        std::erase_if(_fades, [&](const ColorFade& f) { return f.renderer.Get() == &renderer || !f.renderer; });
    }

private:
    void Step() {
        const float scaled = Time::DeltaTime();
        const float real = Time::UnscaledDeltaTime();
        // Writing a colour may start or stop fades: walk a snapshot, by index, and check each.
        for (size_t i = 0; i < _fades.size(); ++i) {
            ColorFade& fade = _fades[i];
            CanvasRenderer* renderer = fade.renderer.Get();
            if (!renderer) continue;
            fade.elapsed += fade.unscaled ? real : scaled;
            // The division relies on CrossFadeColor passing on only positive, finite durations.
            // With a duration of 0.5 and 0.2 elapsed, t is 0.4; a long frame that overshoots is
            // held at 1.
            const float t = std::min(1.0f, fade.elapsed / fade.duration);
            const Color value = Color::Lerp(fade.from, fade.to, t);
            // A finished entry is emptied before SetColor, because that call may start or stop
            // fades and so move or erase what `fade` refers to. The reference must not be used
            // after the call.
            if (t >= 1.0f) fade.renderer = Ref<CanvasRenderer>();
            renderer->SetColor(value);
        }
        std::erase_if(_fades, [](const ColorFade& f) { return !f.renderer; });
    }

    Runtime* _runtime;
    int _token = 0;
    std::vector<ColorFade> _fades;
};
}  // namespace

Graphic::~Graphic() = default;

void Graphic::OnCreate() {
    // Both getters are called for their side effect: each adds its component when the object lacks
    // it.
    GetRectTransform();
    GetCanvasRenderer();
}

void Graphic::OnEnable() {
    SetVerticesDirty();
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    MarkCanvasDirty();
    SetLayoutDirty();
    // The list is emptied whole instead of searched for this graphic, so no pointer to a disabled
    // graphic stays in it. The canvas has already been marked dirty above.
    if (const RectTransform* rect = FindRect())
        if (Canvas* canvas = rect->DrawingCanvas()) canvas->_graphics.clear();
    _drawOrder = -1;
}

void Graphic::OnTransformParentChanged() { SetVerticesDirty(); }

// Unlike GetRectTransform this never adds the component, so marking the canvas dirty or disabling
// the graphic leaves the object's components alone. Callers must handle null.
RectTransform* Graphic::FindRect() const {
    if (RectTransform* rect = _rect.Get()) return rect;
    _rect = GetSceneObject().GetComponent<RectTransform>();
    return _rect.Get();
}

RectTransform& Graphic::GetRectTransform() const {
    if (RectTransform* rect = FindRect()) return *rect;
    _rect = GetSceneObject().AddComponent<RectTransform>();
    return *_rect;
}

CanvasRenderer& Graphic::GetCanvasRenderer() const {
    if (CanvasRenderer* renderer = _renderer.Get()) return *renderer;
    SceneObject& object = GetSceneObject();
    CanvasRenderer* renderer = object.GetComponent<CanvasRenderer>();
    _renderer = renderer ? renderer : object.AddComponent<CanvasRenderer>();
    return *_renderer;
}

Canvas* Graphic::GetCanvas() const {
    const RectTransform* rect = FindRect();
    return rect ? rect->GetCanvas() : nullptr;
}

void Graphic::MarkCanvasDirty() const {
    if (const RectTransform* rect = FindRect()) rect->SetCanvasDirty();
}

void Graphic::SetColor(const Color& color) {
    if (color == _color) return;
    _color = color;
    SetVerticesDirty();
}

void Graphic::SetVerticesDirty() {
    _verticesDirty = true;
    MarkCanvasDirty();
}

void Graphic::SetLayoutDirty() {
    if (RectTransform* rect = GetSceneObject().GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

const WidgetGeometry& Graphic::Geometry() {
    if (_verticesDirty) {
        // Cleared before PopulateMesh runs, so if an override marks the vertices dirty while
        // building, the mark survives and the next request builds again.
        _verticesDirty = false;
        _geometry.Clear();
        _parts.clear();
        const WidgetRect rect = GetRectTransform().Rect();
        PopulateMesh(rect.Min(), rect.Max(), _geometry, _parts);
    }
    return _geometry;
}

const std::vector<GraphicPart>& Graphic::Parts() {
    // Called for its rebuild: parts are filled together with the geometry and could be stale
    // without it.
    Geometry();
    return _parts;
}

void Graphic::SinglePart(const WidgetGeometry& geometry, UiTexture texture, std::vector<GraphicPart>& parts) {
    if (!geometry.indices.empty())
        parts.push_back({texture, 0, static_cast<uint32_t>(geometry.indices.size())});
}

void Graphic::PopulateMesh(Vector2 min, Vector2 max, WidgetGeometry& geometry, std::vector<GraphicPart>& parts) {
    BuildImageGeometry(SpriteFrame{}, min, max, _color, ImageSettings{}, geometry);
    SinglePart(geometry, UiTexture{}, parts);
}

// Geometry must be fetched first, since it also refreshes the `_parts` read further down. Empty
// geometry or a tint with no alpha left adds nothing to the batch.
void Graphic::AppendTo(UiBatch& batch, float groupAlpha, bool clipped, const Vector4& clip) {
    const WidgetGeometry& geometry = Geometry();
    if (geometry.indices.empty()) return;
    const CanvasRenderer& renderer = GetCanvasRenderer();
    Color tint = renderer.GetColor();
    tint.a *= renderer.Alpha() * groupAlpha;
    if (tint.a <= 0.0f) return;

    const glm::mat4& toBatch = GetTransform().LocalToWorldMatrix();
    // The graphic's indices count from its own first vertex, so they are shifted by what the batch
    // already holds: with 8 vertices present, index 2 becomes 10.
    const uint32_t base = static_cast<uint32_t>(batch.vertices.size());
    Vector2 low(INFINITY), high(-INFINITY);
    for (const WidgetVertex& v : geometry.vertices) {
        const Vector3 position(toBatch * glm::vec4(v.position, 0.0f, 1.0f));
        low = glm::min(low, Vector2(position));
        high = glm::max(high, Vector2(position));
        batch.vertices.push_back({position, v.uv, v.color * tint});
    }
    // `clip` holds the low corner in x and y and the high corner in z and w. A graphic whose
    // bounds merely touch an edge counts as outside. Cutting the vertices back to `base` undoes
    // everything, as no index or command has been added yet.
    if (clipped && (high.x <= clip.x || high.y <= clip.y || low.x >= clip.z || low.y >= clip.w)) {
        batch.vertices.resize(base);
        return;
    }
    for (const GraphicPart& part : _parts) {
        const uint32_t first = static_cast<uint32_t>(batch.indices.size());
        for (uint32_t i = 0; i < part.indexCount; ++i)
            batch.indices.push_back(base + geometry.indices[part.firstIndex + i]);
        UiDrawCommand* last = batch.commands.empty() ? nullptr : &batch.commands.back();
        // A part joins the last command only when texture and clipping agree and its indices
        // follow on directly. If that command starts at 12 with 6 indices and this part starts at
        // 18 with 6, the command grows to 12 indices. Comparing with the last one alone keeps the
        // drawing order.
        if (last && last->texture == part.texture && last->clipped == clipped && (!clipped || last->clipRect == clip) &&
            last->firstIndex + last->indexCount == first) {
            last->indexCount += part.indexCount;
        } else {
            batch.commands.push_back({part.texture, first, part.indexCount, clipped, clip});
        }
    }
}

const std::vector<Graphic::RaycastLink>& Graphic::RaycastLinks() const {
    size_t level = 0;
    bool current = true;
    // The cache holds while each level up is the same object with the same number of components.
    for (const SceneObject* o = &GetSceneObject(); o && current; o = o->Parent(), ++level)
        current = level < _raycastLevels.size() && _raycastLevels[level].object == o &&
                  _raycastLevels[level].components == o->ComponentCount();
    // The depth must match too: if three levels were recorded and the walk ends after two, the
    // parents have changed. The loop below then catches a linked component that died and was
    // replaced, which leaves the count equal.
    current = current && level == _raycastLevels.size();
    for (const RaycastLink& link : _raycastLinks) current = current && link.component;
    if (current) return _raycastLinks;

    _raycastLevels.clear();
    _raycastLinks.clear();
    for (const SceneObject* o = &GetSceneObject(); o; o = o->Parent()) {
        _raycastLevels.push_back({o, o->ComponentCount()});
        for (size_t i = 1; i < o->ComponentCount(); ++i) {
            Component* component = o->ComponentAt(i);
            const uint8_t kind = Canvas::KindOf(*component);
            if (!(kind & (Canvas::KIND_FILTER | Canvas::KIND_GROUP))) continue;
            RaycastLink& link = _raycastLinks.emplace_back();
            link.component = component;
            // One component can fill several of these pointers. The casts are done here once, so
            // Raycast can use the links without asking for types again.
            if (kind & Canvas::KIND_BEHAVIOUR) link.behaviour = static_cast<const Behaviour*>(component);
            if (kind & Canvas::KIND_FILTER) link.filter = dynamic_cast<const ICanvasRaycastFilter*>(component);
            if (kind & Canvas::KIND_GROUP) link.group = static_cast<const CanvasGroup*>(component);
        }
    }
    return _raycastLinks;
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!IsActiveAndEnabled()) return false;
    if (!RectTransform::RectangleContainsScreenPoint(GetRectTransform(), screenPoint, eventCamera)) return false;
    bool groupsCount = true;
    for (const RaycastLink& link : RaycastLinks()) {
        // A disabled filter or group has no say, while a link that is not a behaviour always
        // counts.
        if (link.behaviour && !link.behaviour->IsActiveAndEnabled()) continue;
        if (link.filter && !link.filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        if (link.group && groupsCount) {
            if (!link.group->BlocksRaycasts()) return false;
            // From here up, groups are passed over but filters are still asked. If this group
            // blocks raycasts and ignores its parents, a parent group that lets hits through no
            // longer turns the point down.
            if (link.group->IgnoreParentGroups()) groupsCount = false;
        }
    }
    return true;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRgb) {
    CanvasRenderer& renderer = GetCanvasRenderer();
    if (!useAlpha && !useRgb) return;
    // Starting from the current colour means channels that were not picked keep their present
    // value as the target.
    Color to = renderer.GetColor();
    if (useRgb) {
        to.r = target.r;
        to.g = target.g;
        to.b = target.b;
    }
    if (useAlpha) to.a = target.a;
    ColorFades& fades = Service<ColorFades>();
    // Written as a negated comparison so that NaN also lands here. An inactive graphic takes the
    // colour at once as well. The running fade is stopped first, or its next step would overwrite
    // the colour.
    if (!(duration > 0.0f) || !std::isfinite(duration) || !IsActiveAndEnabled()) {
        fades.Stop(renderer);
        renderer.SetColor(to);
        return;
    }
    fades.Start(renderer, to, duration, ignoreTimeScale);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The white is never used, because the last argument leaves red, green and blue out of the
    // fade.
    CrossFadeColor(Color(1.0f, 1.0f, 1.0f, alpha), duration, ignoreTimeScale, true, false);
}

}  // namespace engine
