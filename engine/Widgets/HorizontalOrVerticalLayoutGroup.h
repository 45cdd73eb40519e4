#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Widgets/LayoutGroup.h"

namespace engine {

// Children in a row (horizontal) or a column (vertical), `spacing` apart, inside the padding.
//
// Along the row each child gets its min size, grown towards its preferred size as far as the group's
// size allows, and then a share of what is left by its flexible size; with no flexible child the row
// is placed by the child alignment. Across the row each child fills the inner size between its min and
// (flexible: the whole, else its preferred) size and is aligned in it. With `childControlWidth` /
// `Height` off a child keeps its size on that axis and is aligned in its cell; with
// `childForceExpandWidth` / `Height` on every child counts as at least 1 flexible on that axis.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    CAMPER_FIELDS(HorizontalOrVerticalLayoutGroup, LayoutGroup, _spacing, _childForceExpandWidth,
                  _childForceExpandHeight, _childControlWidth, _childControlHeight)

public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing);
    bool ChildForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool expand) { SetProperty(_childForceExpandWidth, expand); }
    bool ChildForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool expand) { SetProperty(_childForceExpandHeight, expand); }
    bool ChildControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool control) { SetProperty(_childControlWidth, control); }
    bool ChildControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool control) { SetProperty(_childControlHeight, control); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(Axis::Horizontal); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(Axis::Vertical); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    void CalcAlongAxis(Axis axis);
    void SetChildrenAlongAxis(Axis axis);
    struct ChildSizes {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    ChildSizes SizesOf(const RectTransform& child, Axis axis) const;
    bool Controls(Axis axis) const { return axis == Axis::Horizontal ? _childControlWidth : _childControlHeight; }
    bool Expands(Axis axis) const { return axis == Axis::Horizontal ? _childForceExpandWidth : _childForceExpandHeight; }

    // Interface units between neighbours.
    float _spacing = 0.0f;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    bool _childControlWidth = true;
    bool _childControlHeight = true;

    // Which way the group runs: a column when true, a row otherwise.
    const bool _vertical;
};

}  // namespace engine
