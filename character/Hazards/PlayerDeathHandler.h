#pragma once

#include "character/Character/CharacterBehaviour.h"
#include "character/Damage/DamageArgs.h"
#include "engine/Audio/AudioMixerSnapshot.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "foundation/Input/InputContext.h"
#include "foundation/PostProcessing/VolumeAnimationProfile.h"

// What the player's death changes for the player: the death input context goes on the stack, the mix
// fades to the death snapshot and the screen plays the death effect. Respawning undoes all three.
class PlayerDeathHandler : public CharacterBehaviour {
    CAMPER_FIELDS(PlayerDeathHandler, CharacterBehaviour, _context, _deathEffect, _deathSnapshot,
                  _audioFadeDuration)

public:
    // Seconds the mix takes back to the default snapshot at respawn.
    static constexpr float RESPAWN_AUDIO_FADE = 1.0f;

    // True from a death until the respawn (or until the handler is disabled) took the context off again.
    bool ContextPushed() const { return _contextPushed; }

    void SetContext(InputContext* context) { _context = context; }
    void SetDeathEffect(VolumeAnimationProfile* effect) { _deathEffect = effect; }
    void SetDeathSnapshot(engine::AudioMixerSnapshot* snapshot) { _deathSnapshot = snapshot; }

protected:
    void OnBehaviourEnable(ICharacter& character) override;
    void OnBehaviourDisable(ICharacter& character) override;

    virtual void OnPlayerDeath(const DamageArgs& args);
    virtual void OnPlayerRespawn();

private:
    void PopContext();

    // The input context live while dead (the death screen's buttons only).
    engine::Ref<InputContext> _context;
    // The full-screen effect of dying.
    engine::Ref<VolumeAnimationProfile> _deathEffect;
    // The mix while dead: the world muffled.
    engine::Ref<engine::AudioMixerSnapshot> _deathSnapshot;
    // Seconds the mix takes to reach the death snapshot; 3, a slow fade as consciousness goes.
    float _audioFadeDuration = 3.0f;

    engine::Ref<IHealthManager> _health;
    engine::EventToken _deathToken = 0, _respawnToken = 0;
    bool _contextPushed = false;
};
