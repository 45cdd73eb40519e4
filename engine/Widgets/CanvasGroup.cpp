#include "engine/Widgets/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/IWidgetListener.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

CAMPER_DEFINE_FIELDS(CanvasGroup)
CAMPER_REGISTER_TYPE(CanvasGroup)

namespace {
// A failed dynamic cast compares class names all the way up a component's bases. The class looked for
// is final, so comparing the exact class is the same test, and a cheap one; this one goes on from
// `from`, for objects with several groups.
template <class T>
T* ComponentOfClass(const SceneObject& object, size_t& from) {
    static_assert(std::is_final_v<T>);
    for (; from < object.ComponentCount(); ++from)
        if (Component* c = object.ComponentAt(from); typeid(*c) == typeid(T)) return static_cast<T*>(c);
    return nullptr;
}

float ClampAlpha(float alpha) {
    return std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

// Visits the enabled groups from `object` up, stopping after one that ignores its parents.
template <class F>
void ForEachGroupAbove(const SceneObject& object, F&& visit) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (size_t i = 1; const CanvasGroup* g = ComponentOfClass<CanvasGroup>(*o, i); ++i)
            if (g->IsActiveAndEnabled()) {
                if (!visit(*g) || g->IgnoreParentGroups()) return;
            }
}

// Most components below a group are no listeners, and whether a class is one never changes: the
// answer is kept per class and only listeners are cast.
IWidgetListener* AsListener(Component& component) {
    thread_local std::unordered_map<const std::type_info*, bool> known;
    const auto [it, added] = known.try_emplace(&typeid(component), false);
    if (!added) return it->second ? dynamic_cast<IWidgetListener*>(&component) : nullptr;
    IWidgetListener* listener = dynamic_cast<IWidgetListener*>(&component);
    it->second = listener != nullptr;
    return listener;
}
}  // namespace

void CanvasGroup::OnCreate() {
    _alpha = ClampAlpha(_alpha);
}

void CanvasGroup::SetAlpha(float alpha) {
    alpha = ClampAlpha(alpha);
    if (alpha == _alpha) return;
    _alpha = alpha;
    Changed();
}

void CanvasGroup::SetInteractable(bool interactable) {
    if (interactable == _interactable) return;
    _interactable = interactable;
    Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool blocks) {
    if (blocks == _blocksRaycasts) return;
    _blocksRaycasts = blocks;
    Changed();
}

void CanvasGroup::Set(float alpha, bool interactable, bool blocksRaycasts) {
    alpha = ClampAlpha(alpha);
    if (alpha == _alpha && interactable == _interactable && blocksRaycasts == _blocksRaycasts) return;
    _alpha = alpha;
    _interactable = interactable;
    _blocksRaycasts = blocksRaycasts;
    Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
    if (ignore == _ignoreParentGroups) return;
    _ignoreParentGroups = ignore;
    Changed();
}

void CanvasGroup::Changed() {
    if (const auto* rect = GetSceneObject().GetComponent<RectTransform>()) rect->SetCanvasDirty();
    GetSceneObject().ForEachInHierarchy([](SceneObject& o) {
        for (size_t i = 1; i < o.ComponentCount(); ++i)
            if (IWidgetListener* listener = AsListener(*o.ComponentAt(i))) listener->OnCanvasGroupChanged();
    });
}

float CanvasGroup::CombinedAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool allows = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { return allows = g.Interactable(); });
    return allows;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    bool allows = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { return allows = g.BlocksRaycasts(); });
    return allows;
}

}  // namespace engine
