/*
 * Gathers the parts of a character's hierarchy into a map keyed by component interface, and plays
 * sound through the audio service for a character without an audio part. OnCreate fills the map by
 * way of GetCharacterComponentsInChildren and then registers the character as a damage source.
 * FindCC, on which GetCC rests, only reads that map, so it finds nothing until OnCreate has run.
 * OnDestroy raises Destroyed and then takes the registration back.
 */
#include "character/Character/Character.h"

#include <fmt/format.h>

#include "character/Damage/DamageTracker.h"
#include "engine/Core/ComponentType.h"
#include "engine/Core/Log.h"
#include "foundation/Audio/AudioManager.h"

bool Character::GetCharacterComponentsInChildren(engine::SceneObject& root,
                                                 std::unordered_map<std::type_index, ICharacterComponent*>& out) {
    std::vector<ICharacterComponent*> parts;
    root.GetComponentsInChildren(parts, false);
    out.clear();
    out.reserve(parts.size());
    // A bad part does not end the loop, so one run logs every mistake in the hierarchy. The map
    // may then be partly filled, and a caller must check the result before using it.
    bool ok = true;
    for (ICharacterComponent* part : parts) {
        const std::type_index key = part->CharacterComponentInterface();
        const std::string partName = engine::ComponentType::Demangle(typeid(*part).name());
        // void is what ICharacterComponent answers unless a component interface overrides it, so
        // it can't serve as a key.
        if (key == std::type_index(typeid(void))) {
            engine::Log::Error(fmt::format("The character part {} on '{}' declares no component interface.", partName,
                                           part->GetSceneObject().Name()),
                               &part->AsBehaviour());
            ok = false;
            continue;
        }
        // emplace leaves an existing entry alone: of two parts for one interface, the first found
        // stays in the map and the second is logged.
        if (!out.emplace(key, part).second) {
            engine::Log::Error(fmt::format("Two parts of '{}' serve {}; {} on '{}' is one too many.", root.Name(),
                                           engine::ComponentType::Demangle(key.name()), partName,
                                           part->GetSceneObject().Name()),
                               &part->AsBehaviour());
            ok = false;
        }
    }
    return ok;
}

void Character::OnCreate() {
    engine::SceneObject& root = GetSceneObject();
    std::unordered_map<std::type_index, ICharacterComponent*> found;
    _components.clear();
    // An authoring error: the character stays without parts rather than with a half-right map.
    if (!GetCharacterComponentsInChildren(root, found)) return;
    _components.reserve(found.size());
    for (const auto& [key, part] : found) _components.emplace(key, part);
    // These three are searched for on the tree by type, not taken from the map; each stays null
    // when nothing is found.
    _audioPlayer = root.GetComponentInChildren<IAudioPlayer>();
    _healthManager = root.GetComponentInChildren<IHealthManager>();
    _inventory = root.GetComponentInChildren<IInventory>();
    DamageTracker::RegisterSource(this);
    _registered = true;
}

void Character::OnDestroy() {
    // Raised before unregistering, so listeners still meet a registered character whose part map
    // is in place.
    Destroyed.Raise(*this);
    // OnCreate may have returned before registering, and unregistering an unknown source would log
    // an error.
    if (_registered) DamageTracker::UnregisterSource(this);
    _registered = false;
}

ICharacterComponent* Character::FindCC(std::type_index componentInterface) const {
    auto it = _components.find(componentInterface);
    // A part destroyed early keeps its entry, but its Ref yields null, the same answer as for a
    // missing interface.
    return it == _components.end() ? nullptr : it->second.Get();
}

// ---------------------------------------------------------------- default audio player

void Character::DefaultAudioPlayer::Play(engine::AudioClip* clip, BodyPoint point, float volume, float pitch) {
    if (AudioManager* manager = AudioManager::Instance())
        manager->PlayClipAtPoint(clip, _character.GetTransformOfBodyPoint(point).Position(), volume, pitch);
}

void Character::DefaultAudioPlayer::PlayDelayed(engine::AudioClip* clip, BodyPoint point, float delay,
                                                float volume, float pitch) {
    // Hands over the transform itself, where Play reads its position at the moment of the call.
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

// The id is the caller's own variable; without an audio service it is still reset, so no stale
// loop id is left behind.
void Character::DefaultAudioPlayer::StopLoop(int& loopId) {
    if (AudioManager* manager = AudioManager::Instance())
        manager->StopLoop(loopId);
    else
        loopId = AudioManager::NULL_LOOP_ID;
}
