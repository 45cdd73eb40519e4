#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"

namespace engine {

// Lets only the low frequencies of the sources on its object through: muffled sound behind walls,
// under water, in a dazed head. The back end reads it while it is enabled.
class AudioLowPassFilter final : public Behaviour {
    CAMPER_FIELDS(AudioLowPassFilter, Behaviour, _cutoffFrequency, _lowpassResonanceQ)

public:
    static constexpr float MIN_CUTOFF = 10.0f;
    static constexpr float MAX_CUTOFF = 22000.0f;

    float CutoffFrequency() const { return _cutoffFrequency; }
    // Clamped to 10 to 22000 Hz.
    void SetCutoffFrequency(float hertz);
    float LowpassResonanceQ() const { return _lowpassResonanceQ; }
    // Clamped to 1 to 10.
    void SetLowpassResonanceQ(float q);

private:
    // Hz above which sound is cut; 5000 muffles clearly while speech stays understandable.
    float _cutoffFrequency = 5000.0f;
    // How much the band at the cut-off rings, 1 to 10; 1, no ringing.
    float _lowpassResonanceQ = 1.0f;
};

}  // namespace engine
