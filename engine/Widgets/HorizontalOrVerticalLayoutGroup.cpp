/*
 * Measures and places children in one line, with the same code serving rows and columns. For each
 * axis a measuring pass turns the children's sizes into group totals, and a later placing pass
 * shares out the group's actual size by those totals, so an axis has to be measured before it is
 * placed. Both passes take child sizes from SizesOf and must agree on them, or the children would
 * not add up to the totals. On each axis the group runs either along the line, where sizes add up,
 * or across it, where the largest child decides.
 */
#include "engine/Widgets/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Widgets/LayoutUtility.h"

namespace engine {

CAMPER_DEFINE_FIELDS(HorizontalOrVerticalLayoutGroup)

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    // A NaN or infinite spacing would spread into the totals and child positions, so such a value
    // leaves the old one in place.
    if (!RefusedNotFinite(spacing, "spacing")) SetProperty(_spacing, spacing);
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(const RectTransform& child,
                                                                                   Axis axis) const {
    ChildSizes sizes;
    if (Controls(axis)) {
        sizes.min = LayoutUtility::GetMinSize(child, axis);
        sizes.preferred = LayoutUtility::GetPreferredSize(child, axis);
        sizes.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // A child whose size is not controlled reports its current size as both minimum and
        // preferred, so the sharing has no range to shrink or grow it in.
        sizes.min = sizes.preferred = child.Size()[Index(axis)];
    }
    // Raises the share to at least 1 without lowering a larger one: 0 becomes 1, and 3 stays 3.
    if (Expands(axis)) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(Axis::Horizontal);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputVertical() {
    LayoutGroup::CalculateLayoutInputVertical();
    CalcAlongAxis(Axis::Vertical);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(Axis axis) {
    const float padding = PaddingAlong(axis);
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    // True when the measured axis is not the one the group runs along: the height of a row or the
    // width of a column.
    const bool across = _vertical != (axis == Axis::Vertical);
    for (const RectTransform* child : RectChildren()) {
        const ChildSizes s = SizesOf(*child, axis);
        if (across) {
            totalMin = std::max(totalMin, s.min + padding);
            totalPreferred = std::max(totalPreferred, s.preferred + padding);
            totalFlexible = std::max(totalFlexible, s.flexible);
        } else {
            totalMin += s.min + _spacing;
            totalPreferred += s.preferred + _spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop adds a gap after each child, one too many: three children 10 apart have gaps of 20,
    // not 30. An empty group has no gap to take back and keeps just its padding.
    if (!across && !RectChildren().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // A child may report a preferred size below its minimum, so the total is raised to keep
    // preferred at or above minimum.
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(Axis axis) {
    GatherChildren();
    const float size = GetRectTransform().Size()[Index(axis)];
    const float alignment = AlignmentOnAxis(axis);
    const bool across = _vertical != (axis == Axis::Vertical);
    const bool controls = Controls(axis);

    if (across) {
        const float inner = size - PaddingAlong(axis);
        for (RectTransform* child : RectChildren()) {
            const ChildSizes s = SizesOf(*child, axis);
            // With size 100 and padding 20 the inner size is 80: a child with minimum 10 and
            // preferred 50 gets 50, or 80 if it is flexible. A minimum of 90 wins over the inner
            // size, so that child runs past the padding.
            const float space = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0.0f ? size : s.preferred));
            const float start = StartOffset(axis, space);
            if (controls) SetChildAlongAxis(*child, axis, start, space);
            else SetChildAlongAxis(*child, axis, start + (space - child->Size()[Index(axis)]) * alignment);
        }
        return;
    }

    float position = PaddingStart(axis);
    float perFlexible = 0.0f;
    // Room beyond the preferred total goes to flexible children: size 300 against a preferred
    // total of 200 leaves 100, so flexible shares of 1 and 3 gain 25 and 75. Without flexible
    // children the line keeps its size and only its start moves.
    const float surplus = size - TotalPreferredSize(axis);
    if (surplus > 0.0f) {
        if (TotalFlexibleSize(axis) > 0.0f) perFlexible = surplus / TotalFlexibleSize(axis);
        else position = StartOffset(axis, TotalPreferredSize(axis) - PaddingAlong(axis));
    }
    // Between the minimum and the preferred sizes, each child grows by the same fraction.
    float towardsPreferred = 0.0f;
    // With a minimum total of 100 and a preferred total of 200, a size of 150 gives 0.5, so each
    // child gets half of its own range. Equal totals skip the division by zero, and below the
    // minimum the fraction stays 0, so children overflow rather than shrink further.
    if (TotalMinSize(axis) != TotalPreferredSize(axis))
        towardsPreferred = std::clamp((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)), 0.0f, 1.0f);
    for (RectTransform* child : RectChildren()) {
        const ChildSizes s = SizesOf(*child, axis);
        const float childSize = s.min + (s.preferred - s.min) * towardsPreferred + s.flexible * perFlexible;
        if (controls) SetChildAlongAxis(*child, axis, position, childSize);
        else SetChildAlongAxis(*child, axis, position + (childSize - child->Size()[Index(axis)]) * alignment);
        position += childSize + _spacing;
    }
}

}  // namespace engine
