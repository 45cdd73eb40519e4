#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Widgets/ILayoutController.h"
#include "engine/Widgets/ILayoutElement.h"
#include "engine/Widgets/LayoutBehaviour.h"
#include "engine/Widgets/Text.h"

namespace engine {

// Space kept free inside a group's rectangle, in interface units.
struct LayoutPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    CAMPER_RECORD(LayoutPadding, left, right, top, bottom)

    friend bool operator==(const LayoutPadding&, const LayoutPadding&) = default;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

// The base of the groups that place and size their element's children: the active children with a
// rectangle that no layout element tells to be ignored, in sibling order. A group measures itself from
// its children (its min, preferred and flexible sizes are theirs combined, plus padding), so groups nest.
// It asks for a new layout whenever what it lays out may have changed: a child came, went, moved,
// changed size or activity, one of its own settings changed, or (when it is the top of its chain) its
// own rectangle changed.
class LayoutGroup : public LayoutBehaviour, public ILayoutElement, public ILayoutGroup {
    CAMPER_FIELDS(LayoutGroup, LayoutBehaviour, _padding, _childAlignment)

public:
    using Axis = RectTransform::Axis;

    const LayoutPadding& Padding() const { return _padding; }
    void SetPadding(const LayoutPadding& padding);
    // Where children that do not fill the group sit in it.
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float MinWidth() const override { return _totalMin.x; }
    float PreferredWidth() const override { return _totalPreferred.x; }
    float FlexibleWidth() const override { return _totalFlexible.x; }
    float MinHeight() const override { return _totalMin.y; }
    float PreferredHeight() const override { return _totalPreferred.y; }
    float FlexibleHeight() const override { return _totalFlexible.y; }

    void OnRectTransformDimensionsChange() override;
    void OnRectTransformChildrenChanged() override { SetDirty(); }

protected:
    LayoutGroup() = default;

    // The children laid out, as last gathered: each measuring and setting call gathers them again, so no
    // child that went since is reached.
    const std::vector<RectTransform*>& RectChildren() const { return _rectChildren; }
    void GatherChildren();
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, Axis axis);
    float TotalMinSize(Axis axis) const { return _totalMin[Index(axis)]; }
    float TotalPreferredSize(Axis axis) const { return _totalPreferred[Index(axis)]; }
    float TotalFlexibleSize(Axis axis) const { return _totalFlexible[Index(axis)]; }
    // 0 for left / top, 0.5 centre, 1 right / bottom.
    float AlignmentOnAxis(Axis axis) const;
    // From the rectangle's left or top edge to where content `requiredSpaceWithoutPadding` wide starts.
    float StartOffset(Axis axis, float requiredSpaceWithoutPadding) const;
    float PaddingAlong(Axis axis) const { return axis == Axis::Horizontal ? _padding.Horizontal() : _padding.Vertical(); }
    float PaddingStart(Axis axis) const { return axis == Axis::Horizontal ? _padding.left : _padding.top; }
    // Places the child `position` from the group's left (or top) edge, keeping (or setting) its size.
    static void SetChildAlongAxis(RectTransform& child, Axis axis, float position);
    static void SetChildAlongAxis(RectTransform& child, Axis axis, float position, float size);
    static int Index(Axis axis) { return static_cast<int>(axis); }

private:
    LayoutPadding _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;

    std::vector<RectTransform*> _rectChildren;
    Vector2 _totalMin{0.0f};
    Vector2 _totalPreferred{0.0f};
    Vector2 _totalFlexible{0.0f};
};

}  // namespace engine
