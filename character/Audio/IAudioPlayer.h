#pragma once

// A character's audio player: plays its sounds at its body points. Its members come with the
// character audio.
class IAudioPlayer {
public:
    virtual ~IAudioPlayer() = default;
};

// Plays nothing; stands in until a character has a real audio player.
class NullAudioPlayer final : public IAudioPlayer {
public:
    static NullAudioPlayer& Instance() {
        static NullAudioPlayer instance;
        return instance;
    }
};
