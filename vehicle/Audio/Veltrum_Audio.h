#pragma once

#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixerGroup.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"
#include "engine/Physics/Collision.h"
#include "vehicle/Controller/Veltrum_Component.h"

// The car's voice: its sounds and where they sit. The sounds themselves are not played yet.
class Veltrum_Audio final : public Veltrum_Component {
public:
    // One sound of the car; its source is made on first need.
    struct Sound {
        CAMPER_RECORD(Sound, audioClips, localPosition, minDistance, maxDistance, maxVolume, minPitch,
                      maxPitch)
        engine::Ref<engine::AudioSource> audioSource;
        // One clip, or several for gear shifts, crashes, exhaust flames and blow-offs.
        std::vector<engine::Ref<engine::AudioClip>> audioClips;
        engine::Vector3 localPosition{0.0f};
        float minDistance = 10.0f;
        float maxDistance = 100.0f;
        float maxVolume = 1.0f;
        float minPitch = 0.8f;
        float maxPitch = 1.0f;
    };
    // One layer of the engine's sound, on and off the throttle, across a band of revs.
    struct EngineSound {
        CAMPER_RECORD(EngineSound, audioClipOn, audioClipOff, localPosition, minPitch, maxPitch, minRPM,
                      maxRPM, minDistance, maxDistance, minVolume, maxVolume)
        engine::Ref<engine::AudioSource> audioSourceOn;
        engine::Ref<engine::AudioClip> audioClipOn;
        engine::Ref<engine::AudioSource> audioSourceOff;
        engine::Ref<engine::AudioClip> audioClipOff;
        engine::Vector3 localPosition{0.0f, 0.0f, 1.5f};
        float minPitch = 0.1f;
        float maxPitch = 1.0f;
        float minRPM = 600.0f;
        float maxRPM = 8000.0f;
        float minDistance = 10.0f;
        float maxDistance = 200.0f;
        float minVolume = 0.0f;
        float maxVolume = 1.0f;
    };

    CAMPER_FIELDS(Veltrum_Audio, Veltrum_Component, audioMixer, engineSounds, engineStart, gearboxSound,
                  crashSound, reverseSound, windSound, brakeSound, nosSound, turboSound, exhaustFlameSound,
                  blowSound, wheelDeflateSound, wheelInflateSound, wheelFlatSound)

public:
    // A sound placed on the car with its distances and loudness.
    static Sound Made(engine::Vector3 localPosition, float minDistance, float maxDistance, float maxVolume) {
        Sound sound;
        sound.localPosition = localPosition;
        sound.minDistance = minDistance;
        sound.maxDistance = maxDistance;
        sound.maxVolume = maxVolume;
        return sound;
    }

    // A knock of the car, for its crash sound.
    void OnCollision(const engine::Collision&) {}

    engine::Ref<engine::AudioMixerGroup> audioMixer;
    std::vector<EngineSound> engineSounds = std::vector<EngineSound>(4);
    Sound engineStart = Made({0.0f, 0.0f, 1.5f}, 10.0f, 100.0f, 1.0f);
    Sound gearboxSound = Made(engine::Vector3(0.0f), 1.0f, 10.0f, 1.0f);
    // The gear last voiced.
    int lastGear = 0;
    Sound crashSound;
    Sound reverseSound;
    Sound windSound = Made(engine::Vector3(0.0f), 10.0f, 100.0f, 0.1f);
    Sound brakeSound = Made(engine::Vector3(0.0f), 10.0f, 100.0f, 0.25f);
    Sound nosSound;
    Sound turboSound = Made({0.0f, 0.0f, 1.5f}, 10.0f, 100.0f, 1.0f);
    Sound exhaustFlameSound = Made({0.0f, -0.5f, -2.0f}, 10.0f, 100.0f, 1.0f);
    Sound blowSound = Made({0.0f, 0.0f, -1.5f}, 1.0f, 20.0f, 0.2f);
    Sound wheelDeflateSound = Made({0.0f, 0.0f, 1.0f}, 10.0f, 20.0f, 1.0f);
    Sound wheelInflateSound;
    Sound wheelFlatSound;
    // Whether the last tyre change voiced was an inflation.
    bool lastInflate = true;
    // Every audio source under the part, gathered once, and whether each was on before a disable.
    std::vector<engine::Ref<engine::AudioSource>> allAudioSources;
    std::vector<bool> audioStatesBeforeDisabling;
};
