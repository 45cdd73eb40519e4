#pragma once

#include "engine/Core/Behaviour.h"
#include "engine/Core/SceneObject.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

class ILayoutElement;

// What an element asks of a layout, combined over its enabled ILayoutElement components: the highest
// layout priority with a say (a value of 0 or more) wins, and among equal priorities the largest value.
class LayoutUtility {
public:
    using Property = float (ILayoutElement::*)() const;
    using Axis = RectTransform::Axis;

    // `fallback` when no element has a say.
    static float GetLayoutProperty(const RectTransform& rect, Property property, float fallback);

    static float GetMinSize(const RectTransform& rect, Axis axis);
    // At least the minimum size.
    static float GetPreferredSize(const RectTransform& rect, Axis axis);
    // 0 when no element has a say.
    static float GetFlexibleSize(const RectTransform& rect, Axis axis);

    // Calls `visit(T&)` for each component of `object` implementing T that is enabled (or is no
    // behaviour), in component order.
    template <class T, class F>
    static void ForEachEnabled(const SceneObject& object, F&& visit) {
        for (size_t i = 1; i < object.ComponentCount(); ++i) {
            Component* component = object.ComponentAt(i);
            auto* found = dynamic_cast<T*>(component);
            if (!found) continue;
            if (auto* behaviour = dynamic_cast<Behaviour*>(component); behaviour && !behaviour->IsActiveAndEnabled())
                continue;
            visit(*found);
        }
    }
    // True when `object` has an enabled component implementing T.
    template <class T>
    static bool HasEnabled(const SceneObject& object) {
        bool found = false;
        ForEachEnabled<T>(object, [&](T&) { found = true; });
        return found;
    }

    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, Axis::Horizontal); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, Axis::Vertical); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, Axis::Horizontal); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, Axis::Vertical); }
    static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, Axis::Horizontal); }
    static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, Axis::Vertical); }
};

}  // namespace engine
