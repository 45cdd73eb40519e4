/*
 * Tries to make the device's back end and hands it to the audio system; on failure the system is
 * left untouched and the reason is logged.
 */
#include "engine/Audio/OpenAL/AudioOutput.h"

#include <ostream>
#include <string>

#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/OpenAL/OpenALAudioBackend.h"

namespace engine {

void InstallAudioOutput(AudioSystem& system, std::ostream& log) {
    std::string why;
    if (auto backend = OpenALAudioBackend::Create(why)) {
        system.SetBackend(std::move(backend));
        return;
    }
    log << "audio: no sound device (" << why << "); sound is off\n";
}

}  // namespace engine
