#include "engine/Widgets/LayoutRebuilder.h"

#include "engine/Core/Runtime.h"
#include "engine/Widgets/CanvasUpdateRegistry.h"
#include "engine/Widgets/ILayoutController.h"
#include "engine/Widgets/ILayoutElement.h"
#include "engine/Widgets/LayoutUtility.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

namespace {
// The root whose layout runs now. Set only for the length of one rebuild, so it never outlives it.
struct LayoutRunning {
    const SceneObject* root = nullptr;
};

bool HasGroup(const SceneObject* object) {
    return object && LayoutUtility::HasEnabled<ILayoutGroup>(*object);
}

template <class F>
void ForEachChildRect(const SceneObject& object, F&& visit) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject* child = object.ChildAt(i);
        if (!child->ActiveInHierarchy()) continue;
        if (RectTransform* rect = child->GetComponent<RectTransform>()) visit(*rect);
    }
}

void Measure(RectTransform& rect, RectTransform::Axis axis) {
    const SceneObject& object = rect.GetSceneObject();
    const bool group = HasGroup(&object);
    // Below an element no group lays out, nothing is measured for this tree.
    if (!group && !LayoutUtility::HasEnabled<ILayoutElement>(object)) return;
    if (group) ForEachChildRect(object, [axis](RectTransform& child) { Measure(child, axis); });
    LayoutUtility::ForEachEnabled<ILayoutElement>(object, [axis](ILayoutElement& element) {
        if (axis == RectTransform::Axis::Horizontal) element.CalculateLayoutInputHorizontal();
        else element.CalculateLayoutInputVertical();
    });
}

void Control(RectTransform& rect, RectTransform::Axis axis) {
    const SceneObject& object = rect.GetSceneObject();
    if (!LayoutUtility::HasEnabled<ILayoutController>(object)) return;
    auto set = [axis](ILayoutController& controller) {
        if (axis == RectTransform::Axis::Horizontal) controller.SetLayoutHorizontal();
        else controller.SetLayoutVertical();
    };
    // An element's own size first: its groups lay its children out in it.
    LayoutUtility::ForEachEnabled<ILayoutSelfController>(object, set);
    LayoutUtility::ForEachEnabled<ILayoutController>(object, [&](ILayoutController& controller) {
        if (!dynamic_cast<ILayoutSelfController*>(&controller)) set(controller);
    });
    ForEachChildRect(object, [axis](RectTransform& child) { Control(child, axis); });
}
}  // namespace

Component* LayoutRebuilder::FirstController(const RectTransform& rect) {
    Component* first = nullptr;
    LayoutUtility::ForEachEnabled<ILayoutRebuildTarget>(rect.GetSceneObject(), [&](ILayoutRebuildTarget& target) {
        if (!first && dynamic_cast<ILayoutController*>(&target)) first = dynamic_cast<Component*>(&target);
    });
    return first;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    RectTransform* root = &rect;
    for (SceneObject* parent = rect.GetSceneObject().Parent(); HasGroup(parent); parent = parent->Parent()) {
        RectTransform* parentRect = parent->GetComponent<RectTransform>();
        if (!parentRect) break;
        root = parentRect;
    }
    // A tree going away or not yet shown is laid out when it is active again.
    if (!root->GetSceneObject().ActiveInHierarchy()) return;
    if (const LayoutRunning* running = FindService<LayoutRunning>(); running && running->root == &root->GetSceneObject())
        return;
    if (Component* controller = FirstController(*root)) CanvasUpdateRegistry::QueueLayoutRebuild(*controller);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    // Put back however the pass ends: a nested immediate rebuild restores the outer root.
    struct Running {
        LayoutRunning& state;
        const SceneObject* outer;
        Running(LayoutRunning& s, const SceneObject* root) : state(s), outer(s.root) { s.root = root; }
        ~Running() { state.root = outer; }
    } running(Service<LayoutRunning>(), &root.GetSceneObject());
    Measure(root, RectTransform::Axis::Horizontal);
    Control(root, RectTransform::Axis::Horizontal);
    Measure(root, RectTransform::Axis::Vertical);
    Control(root, RectTransform::Axis::Vertical);
}

}  // namespace engine
