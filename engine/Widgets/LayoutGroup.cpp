/*
 * Gathers the children to lay out, keeps the measured sizes per axis and turns alignment and
 * padding into child positions. The measuring calls here only gather; the size getters keep
 * returning the old totals until SetLayoutInputForAxis stores new ones. StartOffset gives the
 * position where content begins, in the same left or top edge terms that SetChildAlongAxis takes.
 */
#include "engine/Widgets/LayoutGroup.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Widgets/LayoutElement.h"
#include "engine/Widgets/LayoutUtility.h"

namespace engine {

CAMPER_DEFINE_FIELDS(LayoutGroup)

void LayoutGroup::SetPadding(const LayoutPadding& padding) { SetProperty(_padding, padding); }

void LayoutGroup::SetChildAlignment(TextAnchor alignment) { SetProperty(_childAlignment, alignment); }

void LayoutGroup::OnRectTransformDimensionsChange() {
    // Below another group, that group's pass lays this one out.
    SceneObject* parent = GetSceneObject().Parent();
    if (!parent || !LayoutUtility::HasEnabled<ILayoutGroup>(*parent)) SetDirty();
}

void LayoutGroup::GatherChildren() {
    _rectChildren.clear();
    const SceneObject& object = GetSceneObject();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject* child = object.ChildAt(i);
        if (!child->ActiveInHierarchy() || LayoutElement::Ignores(*child)) continue;
        if (RectTransform* rect = child->GetComponent<RectTransform>()) _rectChildren.push_back(rect);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { GatherChildren(); }
void LayoutGroup::CalculateLayoutInputVertical() { GatherChildren(); }

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, Axis axis) {
    const int i = Index(axis);
    _totalMin[i] = totalMin;
    _totalPreferred[i] = totalPreferred;
    _totalFlexible[i] = totalFlexible;
}

float LayoutGroup::AlignmentOnAxis(Axis axis) const {
    // The clamp keeps an out-of-range value on the three by three grid, read row by row: 5 gives
    // column 2 (1.0) and row 1 (0.5).
    const int anchor = std::clamp(static_cast<int>(_childAlignment), 0, 8);
    return (axis == Axis::Horizontal ? anchor % 3 : anchor / 3) * 0.5f;
}

float LayoutGroup::StartOffset(Axis axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + PaddingAlong(axis);
    const float available = GetRectTransform().Size()[Index(axis)];
    // With 200 available, padding 10 on each side and content of 100, 80 is spare, so centring
    // starts at 10 + 40 = 50. Content too large makes the spare space negative, which moves a
    // centred start back.
    return PaddingStart(axis) + (available - required) * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position) {
    SetChildAlongAxis(child, axis, position, child.Size()[Index(axis)]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position, float size) {
    const int i = Index(axis);
    // Anchored to the group's left (or top) edge, so the position counts from there.
    Vector2 anchorMin = child.AnchorMin(), anchorMax = child.AnchorMax();
    anchorMin[i] = anchorMax[i] = axis == Axis::Horizontal ? 0.0f : 1.0f;
    Vector2 sizeDelta = child.SizeDelta();
    // Both anchors now coincide on this axis, so the size delta is the full size. The other axis
    // keeps its values.
    sizeDelta[i] = size;
    Vector2 anchored = child.AnchoredPosition();
    const float pivot = child.Pivot()[i];
    // Position counts downwards but y grows upwards, hence the negation. For position 10, size 40
    // and pivot 0.25, x becomes 20 and y becomes -40.
    anchored[i] = axis == Axis::Horizontal ? position + size * pivot : -position - size * (1.0f - pivot);
    child.SetAnchors(anchorMin, anchorMax);
    child.SetSizeDelta(sizeDelta);
    child.SetAnchoredPosition(anchored);
}

}  // namespace engine
