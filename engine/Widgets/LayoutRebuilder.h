#pragma once

namespace engine {

class Component;
class RectTransform;

// Runs the interface layout of a tree of elements. Sizes are measured bottom-up and set top-down,
// horizontally first and then vertically, since wrapped text's height depends on its width:
// measure along x (children before parents, through groups only), set along x (parents before
// children, self controllers before groups), then the same along y.
class LayoutRebuilder {
public:
    // Queues the layout root of `rect` with CanvasUpdateRegistry: the topmost element of the unbroken
    // chain of parents with an enabled layout group, or `rect` itself when its parent has none and it
    // carries a controller. Nothing is queued when nothing there lays it out, and a request for the
    // root being laid out right now (its own writes) is dropped.
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Lays out the tree at `root` now.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // The first enabled layout controller on the element's object that the registry can run; null when
    // it has none.
    static Component* FirstController(const RectTransform& rect);
};

}  // namespace engine
