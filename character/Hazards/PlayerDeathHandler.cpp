#include "character/Hazards/PlayerDeathHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Input/InputManager.h"
#include "foundation/PostProcessing/PostProcessingManager.h"

CAMPER_REGISTER_TYPE(PlayerDeathHandler)

namespace {
// A fade read from a file is kept within 0 to a minute.
float FadeSeconds(float seconds) { return std::isfinite(seconds) ? std::clamp(seconds, 0.0f, 60.0f) : 0.0f; }
}  // namespace

void PlayerDeathHandler::OnBehaviourEnable(ICharacter& character) {
    IHealthManager* health = character.HealthManager();
    _health = health;
    if (!health) return;
    _respawnToken = health->Respawn.Add([this] { OnPlayerRespawn(); });
    _deathToken = health->Death.Add([this](const DamageArgs& args) { OnPlayerDeath(args); });
}

void PlayerDeathHandler::OnBehaviourDisable(ICharacter&) {
    if (IHealthManager* health = _health.Get()) {
        health->Respawn.Remove(_respawnToken);
        health->Death.Remove(_deathToken);
    }
    _health = nullptr;
    _respawnToken = _deathToken = 0;
    // A handler switched off while dead (a scene switch among them) must not leave the death context
    // on the stack for good: it was pushed at death and nobody else takes it off.
    PopContext();
}

void PlayerDeathHandler::OnPlayerDeath(const DamageArgs&) {
    // A second death before the respawn pushes nothing more, so one respawn is enough to undo it.
    if (!_contextPushed) {
        if (InputManager* input = InputManager::Instance(); input && _context) {
            input->PushContext(_context.Get());
            _contextPushed = true;
        }
    }
    if (engine::AudioMixerSnapshot* snapshot = _deathSnapshot.Get()) snapshot->TransitionTo(FadeSeconds(_audioFadeDuration));
    if (PostProcessingManager* post = PostProcessingManager::Instance()) {
        post->CancelAllAnimations();
        post->TryPlayAnimation(*this, _deathEffect.Get(), 1.0f, false);
    }
}

void PlayerDeathHandler::OnPlayerRespawn() {
    PopContext();
    if (AudioManager* audio = AudioManager::Instance())
        if (engine::AudioMixerSnapshot* snapshot = audio->DefaultSnapshot()) snapshot->TransitionTo(RESPAWN_AUDIO_FADE);
    if (PostProcessingManager* post = PostProcessingManager::Instance())
        if (VolumeAnimationProfile* effect = _deathEffect.Get()) post->CancelAnimation(*this, *effect);
}

void PlayerDeathHandler::PopContext() {
    if (!_contextPushed) return;
    _contextPushed = false;
    if (InputManager* input = InputManager::Instance()) input->PopContext(_context.Get());
}

CAMPER_DEFINE_FIELDS(PlayerDeathHandler)
