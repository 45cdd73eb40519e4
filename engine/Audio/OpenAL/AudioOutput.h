#pragma once

#include <iosfwd>

namespace engine {

class AudioSystem;

// Gives the audio system the sound device's back end, or, when there is no device, keeps the null back
// end and writes one line saying so: "audio: no sound device (<reason>); sound is off".
void InstallAudioOutput(AudioSystem& system, std::ostream& log);

}  // namespace engine
