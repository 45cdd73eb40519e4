#pragma once

#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "character/Character/ICharacter.h"

// The root of a character. When it is created it collects the parts found on its object and its
// active descendants into a map from component interface to part, and answers GetCC from it.
class Character : public SceneBehaviour, public virtual ICharacter {
public:
    // The audio player of a character without one of its own: everything goes to the audio service, at
    // the transform of the body point asked for.
    class DefaultAudioPlayer final : public IAudioPlayer {
    public:
        explicit DefaultAudioPlayer(const Character& character) : _character(character) {}

        void Play(engine::AudioClip* clip, BodyPoint point, float volume, float pitch) override;
        void PlayDelayed(engine::AudioClip* clip, BodyPoint point, float delay, float volume,
                         float pitch) override;
        // The audio service's loop id.
        int StartLoop(engine::AudioClip* clip, BodyPoint point, float volume, float pitch,
                      float duration) override;
        bool IsLoopPlaying(int loopId) const override;
        void StopLoop(int& loopId) override;

    private:
        const Character& _character;
    };

    // The object's name unless a subclass names the character otherwise.
    const std::string& Name() const override { return SceneBehaviour::Name(); }
    std::string SourceName() const override { return Name(); }
    // A destroyed audio part gives way to the default player.
    IAudioPlayer& AudioPlayer() const override {
        if (IAudioPlayer* part = _audioPlayer.Get()) return *part;
        return _defaultAudioPlayer;
    }
    IHealthManager* HealthManager() const override { return _healthManager.Get(); }
    IInventory* Inventory() const override { return _inventory.Get(); }

    // The part map of one hierarchy; false (logged) when two parts serve one interface or a part
    // declares no component interface.
    static bool GetCharacterComponentsInChildren(engine::SceneObject& root,
                                                 std::unordered_map<std::type_index, ICharacterComponent*>& out);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    ICharacterComponent* FindCC(std::type_index componentInterface) const override;

private:
    // The parts live on the character's own tree but may be destroyed before it.
    std::unordered_map<std::type_index, engine::Ref<ICharacterComponent>> _components;
    mutable DefaultAudioPlayer _defaultAudioPlayer{*this};
    engine::Ref<IAudioPlayer> _audioPlayer;
    engine::Ref<IHealthManager> _healthManager;
    engine::Ref<IInventory> _inventory;
    bool _registered = false;
};
