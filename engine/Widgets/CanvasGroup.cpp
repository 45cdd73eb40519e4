#include "engine/Widgets/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/IWidgetListener.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

CAMPER_DEFINE_FIELDS(CanvasGroup)
CAMPER_REGISTER_TYPE(CanvasGroup)

namespace {
float ClampAlpha(float alpha) { return std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f); }

// Visits the enabled groups from `object` up, stopping after one that ignores its parents.
template <class F>
void ForEachGroupAbove(const SceneObject& object, F&& visit) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (size_t i = 1; i < o->ComponentCount(); ++i)
            if (auto* g = dynamic_cast<const CanvasGroup*>(o->ComponentAt(i)); g && g->IsActiveAndEnabled()) {
                if (!visit(*g) || g->IgnoreParentGroups()) return;
            }
}
}  // namespace

void CanvasGroup::OnCreate() { _alpha = ClampAlpha(_alpha); }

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

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
    if (ignore == _ignoreParentGroups) return;
    _ignoreParentGroups = ignore;
    Changed();
}

void CanvasGroup::Changed() {
    if (const RectTransform* rect = GetSceneObject().GetComponent<RectTransform>()) rect->SetCanvasDirty();
    GetSceneObject().ForEachInHierarchy([](SceneObject& o) {
        for (size_t i = 1; i < o.ComponentCount(); ++i)
            if (auto* listener = dynamic_cast<IWidgetListener*>(o.ComponentAt(i))) listener->OnCanvasGroupChanged();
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
