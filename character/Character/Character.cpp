#include "character/Character/Character.h"

#include <fmt/format.h>

#include "character/Damage/DamageTracker.h"
#include "engine/Core/ComponentType.h"
#include "engine/Core/Log.h"
#include "foundation/Audio/AudioManager.h"

std::vector<ICharacterComponent*> Character::s_CachedComponents;

bool Character::GetCharacterComponentsInChildren(engine::SceneObject& root,
                                                 std::unordered_map<std::type_index, ICharacterComponent*>& out) {
    s_CachedComponents.clear();
    root.GetComponentsInChildren(s_CachedComponents, false);
    out.clear();
    out.reserve(s_CachedComponents.size());
    bool ok = true;
    for (ICharacterComponent* part : s_CachedComponents) {
        const std::type_index key = part->CharacterComponentInterface();
        const std::string partName = engine::ComponentType::Demangle(typeid(*part).name());
        if (key == std::type_index(typeid(void))) {
            engine::Log::Error(fmt::format("The character part {} on '{}' declares no component interface.", partName,
                                           part->GetSceneObject().Name()),
                               &part->AsBehaviour());
            ok = false;
            continue;
        }
        if (!out.emplace(key, part).second) {
            engine::Log::Error(fmt::format("Two parts of '{}' serve {}; {} on '{}' is one too many.", root.Name(),
                                           engine::ComponentType::Demangle(key.name()), partName,
                                           part->GetSceneObject().Name()),
                               &part->AsBehaviour());
            ok = false;
        }
    }
    s_CachedComponents.clear();
    return ok;
}

void Character::OnCreate() {
    engine::SceneObject& root = GetSceneObject();
    if (!GetCharacterComponentsInChildren(root, _components)) {
        // An authoring error: the character stays without parts rather than with a half-right map.
        _components.clear();
        return;
    }
    if (IAudioPlayer* player = root.GetComponentInChildren<IAudioPlayer>()) _audioPlayer = player;
    _healthManager = root.GetComponentInChildren<IHealthManager>();
    _inventory = root.GetComponentInChildren<IInventory>();
    DamageTracker::RegisterSource(this);
    _registered = true;
}

void Character::OnDestroy() {
    Destroyed.Raise(*this);
    if (_registered) DamageTracker::UnregisterSource(this);
    _registered = false;
}

ICharacterComponent* Character::FindCC(std::type_index componentInterface) const {
    auto it = _components.find(componentInterface);
    return it == _components.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- default audio player

void Character::DefaultAudioPlayer::Play(engine::AudioClip* clip, BodyPoint point, float volume, float pitch) {
    if (AudioManager* manager = AudioManager::Instance())
        manager->PlayClipAtPoint(clip, _character.GetTransformOfBodyPoint(point).Position(), volume, pitch);
}

void Character::DefaultAudioPlayer::PlayDelayed(engine::AudioClip* clip, BodyPoint point, float delay,
                                                float volume, float pitch) {
    if (AudioManager* manager = AudioManager::Instance())
        manager->PlayClipAtTransformDelayed(clip, _character.GetTransformOfBodyPoint(point), delay, volume, pitch);
}

int Character::DefaultAudioPlayer::StartLoop(engine::AudioClip* clip, BodyPoint point, float volume, float pitch,
                                             float duration) {
    AudioManager* manager = AudioManager::Instance();
    if (!manager) return AudioManager::NULL_LOOP_ID;
    return manager->StartLoopAtTransform(clip, _character.GetTransformOfBodyPoint(point), true, volume, pitch,
                                         duration);
}

bool Character::DefaultAudioPlayer::IsLoopPlaying(int loopId) const {
    const AudioManager* manager = AudioManager::Instance();
    return manager && manager->IsLoopPlaying(loopId);
}

void Character::DefaultAudioPlayer::StopLoop(int& loopId) {
    if (AudioManager* manager = AudioManager::Instance())
        manager->StopLoop(loopId);
    else
        loopId = AudioManager::NULL_LOOP_ID;
}
