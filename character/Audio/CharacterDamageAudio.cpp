/*
 * Turns health events into sounds on the character's audio player. Enabling subscribes to damage,
 * healing and death, and disabling removes those subscriptions through the stored tokens. Damage
 * may play a hurt sound and start the heartbeat loop, whose id is kept so that healing can stop it
 * and a second one is not started meanwhile.
 */
#include "character/Audio/CharacterDamageAudio.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "foundation/Audio/AudioDataExtensions.h"
#include "foundation/Audio/AudioManager.h"

CAMPER_REGISTER_TYPE(CharacterDamageAudio)

void CharacterDamageAudio::OnBehaviourEnable(ICharacter& character) {
    IHealthManager* health = character.HealthManager();
    _health = health;
    // Without a health manager nothing is subscribed, and the null reference makes
    // OnBehaviourDisable skip the removals.
    if (!health) return;
    _damageToken = health->DamageReceived.Add(
        [this](float damage, const DamageArgs& args) { OnDamageReceived(damage, args.DamageType); });
    _restoredToken = health->HealthRestored.Add([this](float) { OnHealthRestored(); });
    _deathToken = health->Death.Add([this](const DamageArgs&) { OnDeath(); });
}

void CharacterDamageAudio::OnBehaviourDisable(ICharacter&) {
    if (IHealthManager* health = _health.Get()) {
        health->DamageReceived.Remove(_damageToken);
        health->HealthRestored.Remove(_restoredToken);
        health->Death.Remove(_deathToken);
    }
    _health = nullptr;
    _damageToken = _restoredToken = _deathToken = 0;
}

void CharacterDamageAudio::OnDamageReceived(float damage, DamageType type) {
    IAudioPlayer& player = Character()->AudioPlayer();
    if (damage > _damageAmountThreshold) {
        const auto own = std::find_if(_damageTypeAudio.begin(), _damageTypeAudio.end(),
                                      [type](const DamageAudio& entry) { return entry.Type == type; });
        // A damage type without an entry of its own uses the general hurt sound.
        AudioDataExtensions::Play(player, own != _damageTypeAudio.end() ? own->Audio : _damageAudio,
                                  BodyPoint::Torso);
    }
    const IHealthManager* health = _health.Get();
    // Checked for every hit, even one too weak for a hurt sound: a hit of 3 is silent but starts
    // the heartbeat if health then reads 9. If no loop could be started the id stays null, and the
    // next hit tries again.
    if (_heartbeatAudio.IsPlayable() && _heartbeatLoopId == AudioManager::NULL_LOOP_ID && health &&
        health->Health() < _heartbeatHealthThreshold) {
        // Read into locals to fix the order of the three calls, since C++ leaves the evaluation
        // order of function arguments open.
        engine::AudioClip* clip = _heartbeatAudio.Clip();
        const float volume = _heartbeatAudio.Volume();
        const float pitch = _heartbeatAudio.Pitch();
        _heartbeatLoopId = player.StartLoop(clip, BodyPoint::Torso, volume, pitch, AudioManager::INFINITE_DURATION);
    }
}

void CharacterDamageAudio::OnHealthRestored() {
    const IHealthManager* health = _health.Get();
    // Both comparisons with the threshold are strict, so health of exactly 10 neither starts nor
    // stops the heartbeat. StopLoop takes the id by reference and resets it, which allows a later
    // start.
    if (_heartbeatLoopId != AudioManager::NULL_LOOP_ID && health && health->Health() > _heartbeatHealthThreshold)
        Character()->AudioPlayer().StopLoop(_heartbeatLoopId);
}

void CharacterDamageAudio::OnDeath() {
    AudioDataExtensions::Play(Character()->AudioPlayer(), _deathAudio, BodyPoint::Torso);
}

CAMPER_DEFINE_FIELDS(CharacterDamageAudio)
