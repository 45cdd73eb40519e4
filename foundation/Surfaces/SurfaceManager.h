#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Collision.h"
#include "engine/Physics/PhysicsMaterial.h"
#include "engine/Physics/RaycastHit.h"
#include "foundation/Managers/Manager.h"
#include "foundation/Pooling/ObjectPool.h"
#include "foundation/Surfaces/SurfaceDefinition.h"
#include "foundation/Surfaces/SurfaceEffect.h"
#include "foundation/Surfaces/SurfaceEffectType.h"

// Knows the surface of every physics material and plays surface effects: a sound through the audio
// service, particles and a decal from per-scene pools made on first use. Anything unmapped is the
// default surface.
class SurfaceManager final : public Manager<SurfaceManager> {
    CAMPER_FIELDS(SurfaceManager, Manager<SurfaceManager>, _defaultSurface, _effectPoolSize,
                  _effectPoolCapacity, _decalPoolSize, _decalPoolCapacity)

public:
    // The pools and sound timer of one effect pair of one surface, for the current scene.
    class CachedSurfaceEffect {
    public:
        // Game seconds between two sounds of one pair, so a burst of contacts is heard once.
        static constexpr float AUDIO_PLAY_COOLDOWN = 0.3f;

        CachedSurfaceEffect(const SurfaceDefinition& surface, SurfaceEffectType effectType,
                            ObjectPoolOf<SurfaceEffect>* fxPool, ObjectPoolOf<SurfaceEffect>* decalPool)
            : _decalPool(decalPool), _surface(&surface), _effectType(effectType), _fxPool(fxPool) {}

        void Play(const engine::Vector3& position, const engine::Quaternion& rotation, float volume);
        // Without the sound's cooldown; the decal stays with `parent`, where it was placed.
        void PlayAttached(const engine::Vector3& position, const engine::Quaternion& rotation, float volume,
                          engine::Transform& parent);
        // The particles alone, for a caller that plays its own sound and leaves no decal.
        void PlayVisualEffect(const engine::Vector3& position, const engine::Quaternion& rotation);

        // Null once its surface has been unloaded; such an effect plays nothing.
        const SurfaceDefinition::EffectPair* EffectPair() const {
            const SurfaceDefinition* surface = _surface.Get();
            return surface ? &surface->GetEffectPairOfType(_effectType) : nullptr;
        }
        const SurfaceDefinition* Surface() const { return _surface.Get(); }
        float AudioPlayTimer() const { return _audioPlayTimer; }

    private:
        static void PlayAudio(const SurfaceDefinition::EffectPair& pair, const engine::Vector3& position,
                              float volume);
        static void PlayFrom(ObjectPoolOf<SurfaceEffect>* pool, const engine::Vector3& position,
                             const engine::Quaternion& rotation, engine::Transform* parent);

        // Raw: the manager drops every cached effect when a pool holder goes (and its pools with it).
        ObjectPoolOf<SurfaceEffect>* _decalPool;
        // The resource cache owns the surface and may unload it at any time.
        engine::Ref<const SurfaceDefinition> _surface;
        SurfaceEffectType _effectType;
        ObjectPoolOf<SurfaceEffect>* _fxPool;
        float _audioPlayTimer = 0.0f;
    };

    // The start-up hook's work: loads the manager asset or makes one, then maps the materials.
    static void Init();

    // The mapped surface of the material, else the default surface (also for no material).
    SurfaceDefinition* GetSurfaceFromMaterial(const engine::PhysicsMaterial* material) const;
    SurfaceDefinition* GetSurfaceFromCollider(const engine::Collider* collider) const;
    // By the hit collider's material when it is mapped, else by its surface identity (which may say
    // none), else the default surface.
    SurfaceDefinition* GetSurfaceFromHit(const engine::RaycastHit& hit) const;
    SurfaceDefinition* GetSurfaceFromCollision(const engine::Collision& collision) const;

    // Plays the effect of the hit's surface at the hit, facing along its normal; returns that surface,
    // also when it has nothing to play. With `parentDecal` the decal stays on the hit object.
    SurfaceDefinition* SpawnEffectFromHit(const engine::RaycastHit& hit, SurfaceEffectType effectType,
                                          float audioVolume = 1.0f, bool parentDecal = false);
    // The same at the collision's first contact.
    SurfaceDefinition* SpawnEffectFromCollision(const engine::Collision& collision,
                                                SurfaceEffectType effectType, float audioVolume = 1.0f,
                                                bool parentDecal = false);
    void SpawnEffectFromSurface(const SurfaceDefinition* surface, const engine::Vector3& position,
                                const engine::Quaternion& rotation, SurfaceEffectType effectType,
                                float audioVolume = 1.0f);

    // The pools of a surface's effect pair, made for this scene on first use; false for no surface.
    bool TryGetEffect(const SurfaceDefinition* surface, SurfaceEffectType effectType,
                      CachedSurfaceEffect*& effect);

    SurfaceDefinition* DefaultSurface() const { return _defaultSurface.Get(); }
    size_t MappedMaterialCount() const { return _materialSurfacePairs.size(); }
    size_t CachedEffectCount() const { return _surfaceEffects.size(); }

    static constexpr const char* EFFECT_POOL_CATEGORY = "SurfaceEffects";
    static constexpr const char* DECAL_POOL_CATEGORY = "SurfaceDecals";

protected:
    void OnInitialized() override;

private:
    void CacheSurfaceDefinitions();
    // Null for no material, one no surface lists, or one whose surface has been unloaded.
    SurfaceDefinition* MappedSurface(const engine::PhysicsMaterial* material) const;
    // One key per surface id and effect type: the id's eight slots never overlap the next id's.
    static int64_t EffectKey(const SurfaceDefinition& surface, SurfaceEffectType effectType) {
        return static_cast<int64_t>(surface.Id()) * SURFACE_EFFECT_TYPE_COUNT +
               static_cast<int64_t>(effectType);
    }

    // Surface of everything no material maps, by resource path; none leaves unmapped things without one.
    engine::Ref<SurfaceDefinition> _defaultSurface;
    // Copies each visual-effect pool makes up front; 4 covers a few footsteps and shots at once.
    int _effectPoolSize = 4;
    // Most copies a visual-effect pool keeps; the rest are destroyed when handed back.
    int _effectPoolCapacity = 8;
    // The same for decals, which stay longer on the surface than particles do.
    int _decalPoolSize = 4;
    int _decalPoolCapacity = 16;

    // By the material's instance id, which no later material reuses the way it could reuse an address.
    std::unordered_map<uint64_t, engine::Ref<SurfaceDefinition>> _materialSurfacePairs =
        std::unordered_map<uint64_t, engine::Ref<SurfaceDefinition>>(12);
    std::unordered_map<int64_t, CachedSurfaceEffect> _surfaceEffects =
        std::unordered_map<int64_t, CachedSurfaceEffect>(32);
};
