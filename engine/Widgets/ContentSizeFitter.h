#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Widgets/ILayoutController.h"
#include "engine/Widgets/LayoutBehaviour.h"

namespace engine {

// Sizes its own element, per axis, to the min or preferred size of what is on it (a text, an image, a
// layout group measuring its children); unconstrained leaves that axis alone. The width is set before
// the height is measured, so wrapped text grows downwards at the width it was given.
class ContentSizeFitter final : public LayoutBehaviour, public ILayoutSelfController {
    CAMPER_FIELDS(ContentSizeFitter, LayoutBehaviour, _horizontalFit, _verticalFit)

public:
    // The numbers are what content uses.
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode HorizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode fit) { SetProperty(_horizontalFit, fit); }
    FitMode VerticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode fit) { SetProperty(_verticalFit, fit); }

    void SetLayoutHorizontal() override { Fit(RectTransform::Axis::Horizontal); }
    void SetLayoutVertical() override { Fit(RectTransform::Axis::Vertical); }

    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void Fit(RectTransform::Axis axis);

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
