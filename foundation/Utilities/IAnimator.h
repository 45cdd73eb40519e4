#pragma once

#include <cstdint>

// Whatever answers to animator parameters: a real animator, several at once, or a component that
// turns parameter changes into procedural effects. Parameters are named by the 32-bit hash of their
// names (engine::Animator::StringToHash).
class IAnimator {
public:
    virtual ~IAnimator() = default;

    virtual bool IsAnimating() const = 0;
    virtual void SetIsAnimating(bool animating) = 0;
    virtual void SetIsVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;

    virtual void SetFloat(int32_t hash, float value) = 0;
    virtual void SetBool(int32_t hash, bool value) = 0;
    virtual void SetInteger(int32_t hash, int value) = 0;
    virtual void SetTrigger(int32_t hash) = 0;
    virtual void ResetTrigger(int32_t hash) = 0;
};
