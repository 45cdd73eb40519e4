#pragma once

namespace engine {

// A component that sets rectangles during a layout pass: after every element below it has measured
// along an axis, horizontal first (see LayoutRebuilder).
class ILayoutController {
public:
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

protected:
    ~ILayoutController() = default;
};

// A controller that places and sizes its element's children (layout groups). A chain of elements with
// groups is laid out as one tree, from its topmost group down.
class ILayoutGroup : public ILayoutController {
protected:
    ~ILayoutGroup() = default;
};

// A controller that sizes its own element (a size fitter); it runs before the groups of its element.
class ILayoutSelfController : public ILayoutController {
protected:
    ~ILayoutSelfController() = default;
};

}  // namespace engine
