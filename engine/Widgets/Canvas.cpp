/*
 * Collects the graphics below each root canvas into one draw batch, which is normally rebuilt only
 * when marked dirty. UpdateRoot decides whether a canvas is a root, and a root sits both in the
 * registry's list and in the draw queue; a nested canvas passes its dirty mark up to the root that
 * draws it. PrepareUi works in a fixed order: screen rects, queued layouts, then batches.
 */
#include "engine/Widgets/Canvas.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <typeinfo>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/DisplaySettings.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/CanvasUpdateRegistry.h"
#include "engine/Widgets/Graphic.h"
#include "engine/Widgets/ICanvasRaycastFilter.h"
#include "engine/Widgets/RectMask2D.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

CAMPER_DEFINE_FIELDS(Canvas)
CAMPER_REGISTER_TYPE(Canvas)

namespace {
const std::vector<Canvas*>& NoCanvases() {
    static const std::vector<Canvas*> none;
    return none;
}

size_t DepthOf(const SceneObject& object) {
    size_t depth = 0;
    for (const SceneObject* o = object.Parent(); o; o = o->Parent()) ++depth;
    return depth;
}

// The kinds of the component types met so far in this runtime, by their type's identity.
struct ComponentKinds {
    std::vector<std::pair<const std::type_info*, uint8_t>> known;
};

// Narrows `clip` (left, low, right, high edges) to its overlap with `with`; false when nothing is
// left. (0,0,10,10) with (5,5,20,20) gives (5,5,10,10); with (10,0,20,10) the x range is 10 to 10,
// so false.
bool IntersectClip(Vector4& clip, const Vector4& with) {
    clip = {std::max(clip.x, with.x), std::max(clip.y, with.y), std::min(clip.z, with.z), std::min(clip.w, with.w)};
    return clip.x < clip.z && clip.y < clip.w;
}
}  // namespace

// ---- the update ----

CanvasUpdateRegistry::CanvasUpdateRegistry() { UiDrawQueue::SetPreparer(this); }
// The draw queue was given a plain pointer to this registry, so it must be cleared before the
// registry goes.
CanvasUpdateRegistry::~CanvasUpdateRegistry() { UiDrawQueue::SetPreparer(nullptr); }

// A target already waiting is not queued twice. One queued during a layout round lands in the next
// round's list, even if it is also in the round now running.
void CanvasUpdateRegistry::QueueLayoutRebuild(Component& target) {
    auto& layouts = Service<CanvasUpdateRegistry>()._layouts;
    for (const Ref<Component>& queued : layouts)
        if (queued.Get() == &target) return;
    layouts.emplace_back(&target);
}

bool CanvasUpdateRegistry::IsRunningLayout() {
    const CanvasUpdateRegistry* registry = FindService<CanvasUpdateRegistry>();
    return registry && registry->_runningLayout;
}

void CanvasUpdateRegistry::RunLayouts() {
    // A layout may queue others (a parent's fitter after a child's group); a few rounds settle any
    // sane tree, and a cycle of layouts queueing each other ends there instead of spinning.
    for (int round = 0; round < 8 && !_layouts.empty(); ++round) {
        _running.swap(_layouts);
        _layouts.clear();
        // Emptied references must go before the sort, whose comparison dereferences both sides.
        std::erase_if(_running, [](const Ref<Component>& c) { return !c; });
        // Parents run before their children; targets at equal depth keep the order they were
        // queued in.
        std::stable_sort(_running.begin(), _running.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            return DepthOf(a->GetSceneObject()) < DepthOf(b->GetSceneObject());
        });
        _runningLayout = true;
        for (const Ref<Component>& c : _running)
            if (auto* target = dynamic_cast<ILayoutRebuildTarget*>(c.Get())) target->RebuildLayout();
        _runningLayout = false;
        _running.clear();
    }
    if (!_layouts.empty()) {
        Log::Warning("Interface layouts kept asking for each other; the rest waits for the next frame.");
    }
}

// Layouts come after the screen rects, so they see the current display size, and before the
// batches, so a root they mark dirty is rebuilt in this same pass.
void CanvasUpdateRegistry::PrepareUi() {
    for (Canvas* canvas : _roots) canvas->UpdateScreenRect();
    RunLayouts();
    for (Canvas* canvas : _roots)
        if (canvas->_dirty) canvas->BuildBatch();
}

void Canvas::ForceUpdateCanvases() {
    if (CanvasUpdateRegistry* registry = FindService<CanvasUpdateRegistry>()) registry->PrepareUi();
}

const std::vector<Canvas*>& Canvas::AllRoots() {
    const CanvasUpdateRegistry* registry = FindService<CanvasUpdateRegistry>();
    return registry ? registry->_roots : NoCanvases();
}

// The casts run once per exact type and runtime; later calls find the stored bits. One type may
// carry several bits, and BuildBatch's static casts rely on them.
uint8_t Canvas::KindOf(const Component& component) {
    const std::type_info* type = &typeid(component);
    ComponentKinds& kinds = Service<ComponentKinds>();
    for (const auto& [known, kind] : kinds.known)
        if (known == type) return kind;
    uint8_t kind = 0;
    if (dynamic_cast<const Behaviour*>(&component)) kind |= KIND_BEHAVIOUR;
    if (dynamic_cast<const CanvasGroup*>(&component)) kind |= KIND_GROUP;
    if (dynamic_cast<const RectMask2D*>(&component)) kind |= KIND_MASK;
    if (dynamic_cast<const Graphic*>(&component)) kind |= KIND_GRAPHIC;
    if (dynamic_cast<const ICanvasRaycastFilter*>(&component)) kind |= KIND_FILTER;
    kinds.known.emplace_back(type, kind);
    return kind;
}

// ---- the canvas ----

Canvas::~Canvas() {
    if (_queued) {
        UiDrawQueue::Remove(*this);
        if (auto* registry = FindService<CanvasUpdateRegistry>()) std::erase(registry->_roots, this);
    }
}

void Canvas::OnCreate() {
    if (!GetSceneObject().GetComponent<RectTransform>()) GetSceneObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    UpdateRoot();
    // Nested canvases below and the elements that cached a canvas look again.
    GetRectTransform().ForgetCanvas();
}

void Canvas::OnDisable() {
    UpdateRoot();
    GetRectTransform().ForgetCanvas();
}

void Canvas::HierarchyChangedBelow(SceneObject& object) {
    object.ForEachInHierarchy([](SceneObject& o) {
        if (Canvas* c = o.GetComponent<Canvas>()) c->UpdateRoot();
    });
}

// Keeps `_queued` in step with membership of both the root list and the draw queue. A canvas whose
// standing has not changed is only marked dirty.
void Canvas::UpdateRoot() {
    const bool root = IsActiveAndEnabled() && IsRootCanvas();
    if (root == _queued) {
        SetDirty();
        return;
    }
    _queued = root;
    CanvasUpdateRegistry& registry = Service<CanvasUpdateRegistry>();
    if (root) {
        registry._roots.push_back(this);
        UiDrawQueue::Add(*this);
        _dirty = true;
        // Needs `_queued` set already, as it returns early for a canvas that is not a root.
        UpdateScreenRect();
    } else {
        std::erase(registry._roots, this);
        UiDrawQueue::Remove(*this);
        _batch.Clear();
        _graphics.clear();
        // If this canvas is now nested, its graphics belong in the batch of a root above, which
        // has to be built again.
        for (SceneObject* o = GetSceneObject().Parent(); o; o = o->Parent())
            if (Canvas* above = o->GetComponent<Canvas>(); above && above->IsActiveAndEnabled()) above->SetDirty();
    }
}

bool Canvas::IsRootCanvas() const {
    for (SceneObject* o = GetSceneObject().Parent(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return false;
    return true;
}

// The walk goes on to the top, so the highest active canvas wins; disabled ones are passed over,
// and with none above the answer is this canvas.
Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (SceneObject* o = GetSceneObject().Parent(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = c;
    return root;
}

RectTransform& Canvas::GetRectTransform() {
    RectTransform* rect = GetSceneObject().GetComponent<RectTransform>();
    return rect ? *rect : *GetSceneObject().AddComponent<RectTransform>();
}

Camera* Canvas::EventCamera() const {
    if (_renderMode == CanvasRenderMode::ScreenSpace) return nullptr;
    if (Camera* camera = _worldCamera.Get()) return camera;
    return Camera::Main();
}

void Canvas::SetDirty() {
    if (_queued) {
        _dirty = true;
        return;
    }
    // A nested canvas draws in its root's batch.
    for (SceneObject* o = GetSceneObject().Parent(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->_queued) {
            c->_dirty = true;
            return;
        }
    _dirty = true;
}

bool Canvas::IsDirty() const { return _dirty; }

// Runs the queued layouts of all canvases, not just this one's, then builds whether dirty or not.
// A nested canvas builds nothing here.
void Canvas::Rebuild() {
    if (auto* registry = FindService<CanvasUpdateRegistry>()) registry->RunLayouts();
    UpdateScreenRect();
    if (_queued) BuildBatch();
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    if (mode == _renderMode) return;
    _renderMode = mode;
    UpdateScreenRect();
    SetDirty();
}

void Canvas::SetSortingOrder(int order) {
    _sortingOrder = order;
    // Written straight into the batch too, so a new order needs no rebuild.
    _batch.sortingOrder = order;
}

void Canvas::SetWorldCamera(Camera* camera) { _worldCamera = camera; }

void Canvas::SetScaleWithScreenSize(bool scale) {
    _scaleWithScreenSize = scale;
    UpdateScreenRect();
}

void Canvas::SetReferenceResolution(Vector2 resolution) {
    // The test is negated as a whole so that NaN, which fails every comparison, is refused too.
    if (!(resolution.x > 0.0f && resolution.y > 0.0f && std::isfinite(resolution.x) && std::isfinite(resolution.y))) {
        Log::Warning("A canvas's reference resolution must be positive and finite; it stays as it was.", this);
        return;
    }
    _referenceResolution = resolution;
    UpdateScreenRect();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    if (!std::isfinite(match)) return;
    _matchWidthOrHeight = std::clamp(match, 0.0f, 1.0f);
    UpdateScreenRect();
}

void Canvas::SetConstantScaleFactor(float factor) {
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        Log::Warning("A canvas's scale factor must be positive and finite; it stays as it was.", this);
        return;
    }
    _scaleFactor = factor;
    UpdateScreenRect();
}

float Canvas::ScaleFactor() const {
    if (_renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    const float width = static_cast<float>(DisplaySettings::Width());
    const float height = static_cast<float>(DisplaySettings::Height());
    float factor = _scaleFactor;
    if (_scaleWithScreenSize && width > 0.0f && height > 0.0f && _referenceResolution.x > 0.0f &&
        _referenceResolution.y > 0.0f) {
        const float match = std::clamp(std::isfinite(_matchWidthOrHeight) ? _matchWidthOrHeight : 0.5f, 0.0f, 1.0f);
        const float logWidth = std::log2(width / _referenceResolution.x);
        const float logHeight = std::log2(height / _referenceResolution.y);
        // Blending logarithms mixes the ratios evenly: at 4 times the reference width and 1 times
        // its height the logs are 2 and 0, so a match of 0.5 gives 2 to the power 1, a factor of
        // 2. Match 0 gives 4 (width alone), match 1 gives 1 (height alone).
        factor = std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    // The result is always positive and finite, which UpdateScreenRect needs because it divides by
    // it.
    return factor > 0.0f && std::isfinite(factor) ? factor : 1.0f;
}

void Canvas::UpdateScreenRect() {
    if (!_queued || _renderMode != CanvasRenderMode::ScreenSpace) return;
    const float width = static_cast<float>(DisplaySettings::Width());
    const float height = static_cast<float>(DisplaySettings::Height());
    if (width <= 0.0f || height <= 0.0f) return;
    const float scale = ScaleFactor();
    // Size times scale always comes back to the display: 1920 pixels at scale 2 make a rect 960
    // units wide.
    GetRectTransform().SetDriven({width * 0.5f, height * 0.5f}, {width / scale, height / scale}, {scale, scale});
}

// ---- the batch ----

namespace {
struct BuildState {
    float alpha = 1.0f;
    bool clipped = false;
    Vector4 clip{0.0f};
};
}  // namespace

void Canvas::BuildBatch() {
    // Cleared before the walk, so a mark made while the batch is being built survives and leads to
    // another build.
    _dirty = false;
    ++_rebuilds;
    _batch.Clear();
    _graphics.clear();
    _batch.screenSpace = _renderMode == CanvasRenderMode::ScreenSpace;
    _batch.sortingOrder = _sortingOrder;
    _batch.layer = static_cast<uint32_t>(GetSceneObject().Layer());
    const bool screenSpace = _batch.screenSpace;

    // Depth first over active objects; a group or mask applies to its object and everything below.
    auto visit = [&](auto&& self, SceneObject& object, BuildState state) -> void {
        if (!object.ActiveInHierarchy()) return;
        const size_t count = object.ComponentCount();
        // Groups and masks are read in a first pass, so they affect the object's graphics whatever
        // the component order. The gathered bits let objects without graphics skip the second
        // pass.
        uint8_t present = 0;
        for (size_t i = 1; i < count; ++i) {
            Component* component = object.ComponentAt(i);
            const uint8_t kind = KindOf(*component);
            present |= kind;
            if (kind & KIND_GROUP) {
                auto* group = static_cast<CanvasGroup*>(component);
                if (!group->IsActiveAndEnabled()) continue;
                // Alphas multiply down the tree: 0.5 under 0.5 gives 0.25, while a group that
                // ignores its parents starts again from its own 0.5.
                state.alpha = group->IgnoreParentGroups() ? group->Alpha() : state.alpha * group->Alpha();
            } else if (kind & KIND_MASK) {
                auto* mask = static_cast<RectMask2D*>(component);
                if (!mask->IsActiveAndEnabled() || !screenSpace) continue;
                const Vector4 area = mask->ClipRect();
                if (!state.clipped) {
                    state.clip = area;
                    state.clipped = true;
                } else if (!IntersectClip(state.clip, area)) {
                    // An empty overlap becomes a zero rect and stays clipped. Any further mask
                    // leaves it empty, since the low edges cannot fall below 0 nor the high edges
                    // rise above it.
                    state.clip = Vector4(0.0f);
                }
            }
        }
        for (size_t i = 1; (present & KIND_GRAPHIC) && i < count; ++i) {
            Component* component = object.ComponentAt(i);
            if (!(KindOf(*component) & KIND_GRAPHIC)) continue;
            auto* graphic = static_cast<Graphic*>(component);
            if (!graphic->IsActiveAndEnabled()) continue;
            // Equals the graphic's index in `_graphics`, so it must be taken before the push.
            graphic->_drawOrder = static_cast<int>(_graphics.size());
            _graphics.push_back(graphic);
            graphic->AppendTo(_batch, state.alpha, state.clipped, state.clip);
        }
        // Children follow their parent's graphics in the batch. Each gets its own copy of the
        // state, so one child's group or mask does not reach its siblings.
        for (size_t i = 0; i < object.ChildCount(); ++i) self(self, *object.ChildAt(i), state);
    };
    visit(visit, GetSceneObject(), BuildState{});
}

}  // namespace engine
