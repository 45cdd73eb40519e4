#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Widgets/ILayoutElement.h"
#include "engine/Widgets/LayoutBehaviour.h"

namespace engine {

// Sizes a designer gives an element for the layout it sits in, over what its graphics ask for (its
// priority, 1, beats theirs, 0). A size below 0 has no say. With `ignoreLayout` the groups above leave
// the element out: it keeps the rectangle the designer gave it.
class LayoutElement final : public LayoutBehaviour, public ILayoutElement {
    CAMPER_FIELDS(LayoutElement, LayoutBehaviour, _ignoreLayout, _minWidth, _minHeight, _preferredWidth,
                  _preferredHeight, _flexibleWidth, _flexibleHeight, _layoutPriority)

public:
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore);
    // Not-finite values are refused.
    void SetMinWidth(float width);
    void SetMinHeight(float height);
    void SetPreferredWidth(float width);
    void SetPreferredHeight(float height);
    void SetFlexibleWidth(float width);
    void SetFlexibleHeight(float height);
    void SetLayoutPriority(int priority);

    float MinWidth() const override { return _minWidth; }
    float PreferredWidth() const override { return _preferredWidth; }
    float FlexibleWidth() const override { return _flexibleWidth; }
    float MinHeight() const override { return _minHeight; }
    float PreferredHeight() const override { return _preferredHeight; }
    float FlexibleHeight() const override { return _flexibleHeight; }
    int LayoutPriority() const override { return _layoutPriority; }

    // True when `object` has an enabled element that asks to be left out.
    static bool Ignores(const SceneObject& object);

private:
    void Set(float& field, float value);

    bool _ignoreLayout = false;
    // Interface units; -1, no say.
    float _minWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
    // Shares of the space left over once every element has its preferred size; -1, no say.
    float _flexibleWidth = -1.0f;
    float _flexibleHeight = -1.0f;
    // Above the graphics' 0, so a designer's sizes win.
    int _layoutPriority = 1;
};

}  // namespace engine
