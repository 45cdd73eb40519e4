#pragma once

namespace engine {

// What an element asks of a layout: minimum, preferred and flexible sizes per axis. Negative means it
// has no say on that value. The Calculate calls come first (horizontal before vertical), so an element
// whose height depends on its width (wrapped text) can measure.
class ILayoutElement {
public:
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return 0.0f; }
    virtual float PreferredWidth() const { return 0.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return 0.0f; }
    virtual float PreferredHeight() const { return 0.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    // Among several elements of one object, the highest priority that has a say wins.
    virtual int LayoutPriority() const { return 0; }

protected:
    ~ILayoutElement() = default;
};

}  // namespace engine
