#pragma once

#include <memory>
#include <string>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"

namespace engine {

// A clip as content: its name (the asset's) and length. Nothing samples its curves yet; animators and
// override sets only need to know which clip stands where.
class AnimationClip final : public DataAsset {
    CAMPER_FIELDS(AnimationClip, DataAsset, _length, _looping)

public:
    // Throws std::invalid_argument for a negative or undefined length.
    static std::unique_ptr<AnimationClip> Create(std::string name, float lengthSeconds, bool looping = false);

    // Seconds; a negative length in content reads as 0.
    float Length() const { return _length > 0.0f ? _length : 0.0f; }
    bool Looping() const { return _looping; }

private:
    // Seconds of motion; 0 until content says.
    float _length = 0.0f;
    // Idles and walks loop, one-off actions do not; off, the safer guess for an undescribed clip.
    bool _looping = false;
};

}  // namespace engine
