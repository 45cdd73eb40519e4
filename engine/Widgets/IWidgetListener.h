#pragma once

namespace engine {

// Notices the interface layer sends to components of an element (and, where said, of the elements
// below it). Each has nothing to do by default.
class IWidgetListener {
public:
    // The element or one above it moved to a new parent (also sent to everything below).
    virtual void OnTransformParentChanged() {}
    // A canvas group on or above the element changed alpha, interactable, blocking or ignoring.
    virtual void OnCanvasGroupChanged() {}
    // The element's rectangle changed size or shape.
    virtual void OnRectTransformDimensionsChange() {}
    // A child element came or went (made, destroyed, moved in or out, activated, deactivated), moved among
    // its siblings or changed size: what a layout group lays out changed.
    virtual void OnRectTransformChildrenChanged() {}
    // An animation wrote properties of this component.
    virtual void OnDidApplyAnimationProperties() {}

protected:
    ~IWidgetListener() = default;
};

}  // namespace engine
