/*
 * Sizes an element to its own measured content one axis at a time, each call reading and writing
 * only the axis it was given.
 */
#include "engine/Widgets/ContentSizeFitter.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Widgets/LayoutUtility.h"

namespace engine {

CAMPER_DEFINE_FIELDS(ContentSizeFitter)
CAMPER_REGISTER_TYPE(ContentSizeFitter)

void ContentSizeFitter::Fit(RectTransform::Axis axis) {
    const FitMode fit = axis == RectTransform::Axis::Horizontal ? _horizontalFit : _verticalFit;
    RectTransform& rect = GetRectTransform();
    // With a preferred width of 140, PreferredSize makes the rectangle 140 wide whatever its
    // anchors; Unconstrained reaches the default and writes nothing.
    switch (fit) {
        case FitMode::MinSize: rect.SetSizeWithCurrentAnchors(axis, LayoutUtility::GetMinSize(rect, axis)); break;
        case FitMode::PreferredSize: rect.SetSizeWithCurrentAnchors(axis, LayoutUtility::GetPreferredSize(rect, axis)); break;
        default: break;
    }
}

}  // namespace engine
