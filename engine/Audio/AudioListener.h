#pragma once

#include "engine/Core/Behaviour.h"

namespace engine {

// Where the game is heard from: spatial sounds roll off with their distance to it. One is enabled at a
// time; the pause and the volume belong to the runtime's audio, whether a listener exists or not.
class AudioListener final : public Behaviour {
public:
    // Holds every source that does not ignore the pause where it is.
    static bool Pause();
    static void SetPause(bool paused);
    // 0 to 1 over every source that does not ignore it.
    static float Volume();
    static void SetVolume(float volume);
    // The first enabled listener; null for none.
    static AudioListener* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
