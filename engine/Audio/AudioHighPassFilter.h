#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"

namespace engine {

// Lets only the high frequencies of the sources on its object through: a small radio speaker, a voice
// over a phone. The back end reads it while it is enabled.
class AudioHighPassFilter final : public Behaviour {
    CAMPER_FIELDS(AudioHighPassFilter, Behaviour, _cutoffFrequency, _highpassResonanceQ)

public:
    static constexpr float MIN_CUTOFF = 10.0f;
    static constexpr float MAX_CUTOFF = 22000.0f;

    float CutoffFrequency() const { return _cutoffFrequency; }
    // Clamped to 10 to 22000 Hz.
    void SetCutoffFrequency(float hertz);
    float HighpassResonanceQ() const { return _highpassResonanceQ; }
    // Clamped to 1 to 10.
    void SetHighpassResonanceQ(float q);

private:
    // Hz below which sound is cut; 1000 leaves the thin sound of a small speaker.
    float _cutoffFrequency = 1000.0f;
    // How much the band at the cut-off rings, 1 to 10; 1, no ringing.
    float _highpassResonanceQ = 1.0f;
};

}  // namespace engine
