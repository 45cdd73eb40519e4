#pragma once

#include "engine/Core/Behaviour.h"
#include "engine/Widgets/CanvasUpdateRegistry.h"
#include "engine/Widgets/IWidgetListener.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

// The base of the layout components (elements, groups, size fitters): each asks for a new layout of
// the tree it is in whenever what it says may have changed: enabled or disabled, moved to another
// parent, animated, or one of its settings set.
class LayoutBehaviour : public FrameFreeBehaviour, public ILayoutRebuildTarget, public IWidgetListener {
public:
    // The element's rectangle; added when missing.
    RectTransform& GetRectTransform() const;

    // Lays out the tree at this element now, when enabled (the update registry calls it for a root).
    void RebuildLayout() override;

    void OnTransformParentChanged() override { SetDirty(); }
    void OnDidApplyAnimationProperties() override { SetDirty(); }

protected:
    LayoutBehaviour() = default;

    void OnEnable() override { SetDirty(); }
    // The tree around the element lays out again without it.
    void OnDisable() override;

    // Asks for a layout of the tree, when enabled.
    void SetDirty();
    template <class T, class V>
    void SetProperty(T& field, const V& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }
    // Refuses a value that is not finite with a warning naming `what`; true when it was refused.
    bool RefusedNotFinite(float value, const char* what) const;
    bool RefusedNotFinite(Vector2 value, const char* what) const;
};

}  // namespace engine
