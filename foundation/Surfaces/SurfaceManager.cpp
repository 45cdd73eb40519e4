/*
 * Maps physics materials to surfaces and plays the sound, particles and decal of a contact. A hit
 * or collision is resolved to a surface, the surface and kind of contact to a cached effect, and
 * that effect draws copies from scene pools. Cached effects are made on first use and dropped when
 * a pool holder is destroyed, because they point into its pools. The material map must be filled
 * before lookups can find anything but an identity's surface or the default.
 */
#include "foundation/Surfaces/SurfaceManager.h"

#include <limits>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Math/Quat.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Pooling/ScenePools.h"
#include "foundation/Surfaces/SurfaceIdentity.h"

CAMPER_REGISTER_TYPE(SurfaceManager)

CAMPER_STARTUP_HOOK(SurfaceManagerInit) {
    SurfaceManager::Init();
}

using engine::Quaternion;
using engine::Vector3;

namespace {

// Given to the pools as their release time, so they do not take copies back by themselves;
// PlayFrom schedules each return.
constexpr float NEVER = std::numeric_limits<float>::infinity();

ObjectPoolOf<SurfaceEffect>* PoolFor(const engine::Ref<SurfaceEffect>& effectTemplate, int size, int capacity,
                                     const char* category) {
    const SurfaceEffect* templateEffect = effectTemplate.Get();
    // A surface without this effect gets a null pool, which PlayFrom accepts as nothing to show.
    return templateEffect ? ScenePools::CreatePool(*templateEffect, size, capacity, category, NEVER)
                          : nullptr;
}

// Kept as a service of the runtime and not in the manager, so a manager created later sees that
// the callback is already there and does not add a second one.
struct PoolWatch {
    bool added = false;
};

}  // namespace

void SurfaceManager::Init() {
    LoadOrCreateInstance();
}

void SurfaceManager::OnInitialized() {
    CacheSurfaceDefinitions();
    // The pools belong to the scene that made them; once a pool holder goes, the cached effects (which
    // point into its pools) go too. Once per runtime: the callback asks for the manager of the moment.
    bool& watching = engine::Service<PoolWatch>().added;
    if (watching) return;
    watching = true;
    ScenePools::ScenePoolHandlerDestroyed().Add([] {
        // This also ends the sound cooldowns, which are stored in the cached effects, and
        // invalidates any pointer TryGetEffect handed out.
        if (SurfaceManager* manager = Instance()) manager->_surfaceEffects.clear();
    });
}

void SurfaceManager::CacheSurfaceDefinitions() {
    // Rebuilt from nothing, so running it again neither keeps old pairs nor reports them as
    // duplicates.
    _materialSurfacePairs.clear();
    // A bad entry is reported and skipped: the surfaces listed after it still get their materials.
    for (SurfaceDefinition* surface : SurfaceDefinition::Definitions()) {
        for (const auto& materialRef : surface->Materials) {
            const engine::PhysicsMaterial* material = materialRef.Get();
            if (!material) {
                engine::Log::Error(
                    fmt::format("One of the physic materials ''{}'' is null.", surface->Name()), surface);
                continue;
            }
            // emplace leaves an existing entry alone, so the first surface to list a material
            // keeps it. If Mud and then Sand list the same one, it stays Mud and the error is
            // logged against Sand. A surface listing a material twice is reported too.
            auto [it, added] = _materialSurfacePairs.emplace(material->InstanceId(), surface);
            if (!added)
                engine::Log::Error(
                    fmt::format(
                        "The physic material ''{}'' on {} is already referenced by a different surface "
                        "definition ''{}''",
                        material->Name(), surface->Name(), it->second->Name()),
                    surface);
        }
    }
}

// ---------------------------------------------------------------- lookup

SurfaceDefinition* SurfaceManager::MappedSurface(const engine::PhysicsMaterial* material) const {
    // Gives null for an unmapped material instead of the default, so the hit and collision lookups
    // can tell the two apart and ask the collider's identity first.
    if (!material) return nullptr;
    auto it = _materialSurfacePairs.find(material->InstanceId());
    return it != _materialSurfacePairs.end() ? it->second.Get() : nullptr;
}

// Does not ask a SurfaceIdentity, since a material alone does not say which part was touched; the
// same holds for GetSurfaceFromCollider.
SurfaceDefinition* SurfaceManager::GetSurfaceFromMaterial(const engine::PhysicsMaterial* material) const {
    SurfaceDefinition* surface = MappedSurface(material);
    return surface ? surface : _defaultSurface.Get();
}

SurfaceDefinition* SurfaceManager::GetSurfaceFromCollider(const engine::Collider* collider) const {
    return GetSurfaceFromMaterial(collider ? collider->Material() : nullptr);
}

SurfaceDefinition* SurfaceManager::GetSurfaceFromHit(const engine::RaycastHit& hit) const {
    const engine::Collider* collider = hit.collider;
    if (!collider) return _defaultSurface.Get();
    // The order matters: a mapped material wins, then the collider's identity, then the default.
    // Once an identity exists its answer is final, so a null from it means no surface and does not
    // fall back to the default.
    if (SurfaceDefinition* surface = MappedSurface(collider->Material())) return surface;
    if (const auto* identity = collider->GetComponent<SurfaceIdentity>())
        return identity->GetSurfaceFromHit(hit);
    return _defaultSurface.Get();
}

SurfaceDefinition* SurfaceManager::GetSurfaceFromCollision(const engine::Collision& collision) const {
    const engine::Collider* collider = collision.collider;
    if (!collider) return _defaultSurface.Get();
    // Same order as for a ray hit, with the identity working from the contacts.
    if (SurfaceDefinition* surface = MappedSurface(collider->Material())) return surface;
    if (const auto* identity = collider->GetComponent<SurfaceIdentity>())
        return identity->GetSurfaceFromCollision(collision);
    return _defaultSurface.Get();
}

// ---------------------------------------------------------------- effects

bool SurfaceManager::TryGetEffect(const SurfaceDefinition* surface, SurfaceEffectType effectType,
                                  CachedSurfaceEffect*& effect) {
    // Finds or builds the cached effect for a surface and kind of contact. True means an entry
    // exists, not that it has anything to play: an empty pair is cached as well. The pointer leads
    // into the cache, so use it at once and do not store it.
    effect = nullptr;
    if (!surface) return false;
    const int64_t key = EffectKey(*surface, effectType);
    auto it = _surfaceEffects.find(key);
    // An entry of an unloaded surface (or of another one with the same id, loaded since) is made anew.
    if (it == _surfaceEffects.end() || it->second.Surface() != surface) {
        // Throws for a kind outside the enum, before anything is added to the cache.
        const SurfaceDefinition::EffectPair& pair = surface->GetEffectPairOfType(effectType);
        CachedSurfaceEffect made(
            *surface, effectType,
            PoolFor(pair.VisualEffect, _effectPoolSize, _effectPoolCapacity, EFFECT_POOL_CATEGORY),
            PoolFor(pair.DecalEffect, _decalPoolSize, _decalPoolCapacity, DECAL_POOL_CATEGORY));
        // Must replace and not just insert: with emplace an outdated entry under the same key
        // would stay and be returned. The new entry starts with its own cooldown.
        it = _surfaceEffects.insert_or_assign(key, std::move(made)).first;
    }
    effect = &it->second;
    return true;
}

// The surface is returned whether or not an effect was played, so callers can use it for their own
// purposes; null means none was found.
SurfaceDefinition* SurfaceManager::SpawnEffectFromHit(const engine::RaycastHit& hit,
                                                      SurfaceEffectType effectType, float audioVolume,
                                                      bool parentDecal) {
    SurfaceDefinition* surface = GetSurfaceFromHit(hit);
    CachedSurfaceEffect* effect = nullptr;
    if (TryGetEffect(surface, effectType, effect)) {
        // Turns the effect to face along the surface normal.
        const Quaternion rotation = engine::Quat::LookRotation(hit.normal);
        // Without a transform to hold it, the decal is simply placed in the world.
        if (parentDecal && hit.transform)
            effect->PlayAttached(hit.point, rotation, audioVolume, *hit.transform);
        else
            effect->Play(hit.point, rotation, audioVolume);
    }
    return surface;
}

SurfaceDefinition* SurfaceManager::SpawnEffectFromCollision(const engine::Collision& collision,
                                                            SurfaceEffectType effectType, float audioVolume,
                                                            bool parentDecal) {
    SurfaceDefinition* surface = GetSurfaceFromCollision(collision);
    CachedSurfaceEffect* effect = nullptr;
    // Without a contact there is no place to play at.
    if (!collision.contacts.empty() && TryGetEffect(surface, effectType, effect)) {
        const engine::ContactPoint& contact = collision.contacts.front();
        const Quaternion rotation = engine::Quat::LookRotation(contact.normal);
        // The decal is attached to the collider that the surface was looked up from.
        engine::Transform* parent = collision.collider ? &collision.collider->GetTransform() : nullptr;
        if (parentDecal && parent)
            effect->PlayAttached(contact.point, rotation, audioVolume, *parent);
        else
            effect->Play(contact.point, rotation, audioVolume);
    }
    return surface;
}

void SurfaceManager::SpawnEffectFromSurface(const SurfaceDefinition* surface, const Vector3& position,
                                            const Quaternion& rotation, SurfaceEffectType effectType,
                                            float audioVolume) {
    CachedSurfaceEffect* effect = nullptr;
    // A null surface makes TryGetEffect fail, so nothing is played.
    if (TryGetEffect(surface, effectType, effect)) effect->Play(position, rotation, audioVolume);
}

// ---------------------------------------------------------------- cached effect

void SurfaceManager::CachedSurfaceEffect::PlayAudio(const SurfaceDefinition::EffectPair& pair,
                                                    const Vector3& position, float volume) {
    const AdvancedAudioData& audio = pair.AudioData;
    AudioManager* manager = AudioManager::Instance();
    // Checks no cooldown itself; a caller that wants one, such as Play, has to apply it.
    if (!manager || !audio.IsPlayable()) return;
    engine::AudioClip* clip = audio.Clip();
    const float jitteredVolume = audio.Volume();
    // The caller's volume scales the audio's own: 0.5 from the caller and 0.8 from the audio give
    // 0.4.
    manager->PlayClipAtPoint(clip, position, jitteredVolume * volume, audio.Pitch());
}

void SurfaceManager::CachedSurfaceEffect::PlayFrom(ObjectPoolOf<SurfaceEffect>* pool, const Vector3& position,
                                                   const Quaternion& rotation, engine::Transform* parent) {
    if (!pool) return;
    SurfaceEffect* effect = pool->GetInstanceComponent();
    // The pool may have no copy to give; the contact then goes without this effect.
    if (!effect) return;
    engine::Transform& transform = effect->GetTransform();
    transform.SetPositionAndRotation(position, rotation);
    // Attached after being placed, keeping its world placement, so the mark stays at the contact
    // and then moves with the parent.
    if (parent) transform.SetParent(parent, true);
    effect->Play();
    // The pools never take copies back on their own, so each one goes back once it has played; else
    // every contact would leave a new copy in the scene.
    if (auto* poolable = effect->GetComponent<PoolableObject>())
        poolable->ReleaseObject(effect->EffectLength());
}

void SurfaceManager::CachedSurfaceEffect::Play(const Vector3& position, const Quaternion& rotation,
                                               float volume) {
    const SurfaceDefinition::EffectPair* pair = EffectPair();
    if (!pair) return;
    const float now = engine::Time::GameTime();
    // The cooldown limits the sound alone; particles and decals appear on each call. It belongs to
    // this entry, so a footstep does not silence an impact on the same surface. Audio that is not
    // playable does not start it.
    if (now >= _audioPlayTimer && pair->AudioData.IsPlayable()) {
        PlayAudio(*pair, position, volume);
        _audioPlayTimer = now + AUDIO_PLAY_COOLDOWN;
    }
    PlayFrom(_fxPool, position, rotation, nullptr);
    PlayFrom(_decalPool, position, rotation, nullptr);
}

void SurfaceManager::CachedSurfaceEffect::PlayVisualEffect(const Vector3& position,
                                                           const Quaternion& rotation) {
    // Leaves out sound and decal and does not touch the sound cooldown, for callers that play
    // their own audio.
    if (!EffectPair()) return;
    PlayFrom(_fxPool, position, rotation, nullptr);
}

void SurfaceManager::CachedSurfaceEffect::PlayAttached(const Vector3& position, const Quaternion& rotation,
                                                       float volume, engine::Transform& parent) {
    const SurfaceDefinition::EffectPair* pair = EffectPair();
    if (!pair) return;
    // Neither reads nor sets the cooldown, so each attached effect is heard, even right after
    // Play.
    PlayAudio(*pair, position, volume);
    PlayFrom(_fxPool, position, rotation, nullptr);
    // Only the decal follows the parent; the particles above stay where the contact happened.
    PlayFrom(_decalPool, position, rotation, &parent);
}

CAMPER_DEFINE_FIELDS(SurfaceManager)
