/*
 * Combines what an object's enabled layout elements ask for into one number per property. The min,
 * preferred and flexible queries pick a getter for the axis and pass it to GetLayoutProperty,
 * which does the choosing.
 */
#include "engine/Widgets/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/Widgets/ILayoutElement.h"

namespace engine {

float LayoutUtility::GetLayoutProperty(const RectTransform& rect, Property property, float fallback) {
    float value = fallback;
    int best = INT_MIN;
    ForEachEnabled<ILayoutElement>(rect.GetSceneObject(), [&](ILayoutElement& element) {
        const int priority = element.LayoutPriority();
        if (priority < best) return;
        const float say = (element.*property)();
        // Negative, or NaN from a broken element: no say.
        if (!(say >= 0.0f)) return;
        // A higher priority replaces the value even with a smaller one: 50 at priority 1 beats 80
        // at priority 0, in either order. Since `best` rises only here, an element without a say
        // never hides lower priorities.
        if (priority > best) {
            best = priority;
            value = say;
        } else {
            value = std::max(value, say);
        }
    });
    return value;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
    return GetLayoutProperty(rect, axis == Axis::Horizontal ? &ILayoutElement::MinWidth : &ILayoutElement::MinHeight,
                             0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    const bool x = axis == Axis::Horizontal;
    // A preferred size below the minimum is raised to it: minimum 60 and preferred 40 give 60.
    return std::max(GetMinSize(rect, axis),
                    GetLayoutProperty(rect, x ? &ILayoutElement::PreferredWidth : &ILayoutElement::PreferredHeight, 0.0f));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
    return GetLayoutProperty(rect, axis == Axis::Horizontal ? &ILayoutElement::FlexibleWidth : &ILayoutElement::FlexibleHeight,
                             0.0f);
}

}  // namespace engine
