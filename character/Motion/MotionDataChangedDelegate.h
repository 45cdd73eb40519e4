#pragma once

class IMotionDataHandler;

// A registered motion's "your data may have changed" callback. It compares by target and function,
// so the motion that registered it can take it back, and it allocates nothing.
struct MotionDataChangedDelegate {
    void* target = nullptr;
    void (*function)(void* target, IMotionDataHandler& handler, bool forceUpdate) = nullptr;

    template <auto Method, class C>
    static MotionDataChangedDelegate Bind(C* object) {
        return {object, [](void* t, IMotionDataHandler& handler, bool forceUpdate) {
                    (static_cast<C*>(t)->*Method)(handler, forceUpdate);
                }};
    }

    void operator()(IMotionDataHandler& handler, bool forceUpdate) const { function(target, handler, forceUpdate); }
    friend bool operator==(const MotionDataChangedDelegate&, const MotionDataChangedDelegate&) = default;
};
