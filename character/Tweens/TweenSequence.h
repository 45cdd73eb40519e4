#pragma once

#include <memory>
#include <vector>

#include "character/Tweens/ComponentTween.h"
#include "engine/Content/FieldMacros.h"

namespace engine {
class Object;
}

// Component tweens played together, each after its own delay, with the same loops. Read from content
// as {"_loopCount": 1, "_usePingPong": true, "_tweens": [{"$type": "LocalScaleTween", ...}]}.
class TweenSequence {
public:
    CAMPER_RECORD(TweenSequence, _loopCount, _usePingPong, _tweens)

    // Plays every tween afresh. Empty entries and tweens without their component are skipped, each
    // with a line naming `host` (the object that plays the sequence) when given.
    void Play(bool useUnscaledTime, const engine::Object* host = nullptr);
    // Every tween to that point of its pass (0..1); see ComponentTween<>::SetTime.
    void SetTime(float time, const engine::Object* host = nullptr);
    // Stops every tween, which gives its pooled tween back.
    void Cancel();

    const std::vector<std::shared_ptr<ComponentTween<>>>& Entries() const { return _tweens; }

private:
    // Passes still to play after the first; each there and back with ping-pong.
    int _loopCount = 0;
    bool _usePingPong = false;
    std::vector<std::shared_ptr<ComponentTween<>>> _tweens;
};
