/*
 * Picks the take and the volume as two independent draws.
 */
#include "foundation/Audio/DelayedAudioData.h"

#include "foundation/Utilities/CollectionExtensions.h"
#include "foundation/Utilities/MathExtensions.h"

// The header's initializers fill it; having no takes, it is not playable.
const DelayedAudioData DelayedAudioData::Default{};

engine::AudioClip* DelayedAudioData::Clip() const {
    return CollectionExtensions::SelectRandom(_clips).Get();
}

float DelayedAudioData::Volume() const {
    return MathExtensions::Jitter(_volume, _volumeJitter);
}
