#pragma once

#include <cstdint>
#include <memory>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Serialization/SaveRecord.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "survival/Gathering/GatherableDefinition.h"
#include "survival/Gathering/IGatherable.h"
#include "survival/Vessik/World/ClockSubscription.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

// A tree, rock or the like in the world. Untouched it is only its light dormant object; the first hit
// swaps in the definition's engaged instance from a pool, and once felled it counts game days until
// it stands again.
class Gatherable final : public SceneBehaviour, public IGatherable, public ISaveableComponent {
    CAMPER_FIELDS(Gatherable, SceneBehaviour, _definition, _dormant, _health)

public:
    static constexpr float MAX_HEALTH = 100.0f;
    // At or below this it counts as felled.
    static constexpr float DEATH_HEALTH = 0.01f;

    class SaveData final : public engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, RespawnDaysLeft, Health)

    public:
        int32_t RespawnDaysLeft = 0;
        float Health = MAX_HEALTH;
    };

    // The engaged instances of every definition, pooled per scene: they live under "Gatherables" below
    // the scene pools' holder and go when it goes.
    class GatherablePools {
    public:
        static constexpr int DEFAULT_CAPACITY = 8;
        static constexpr int MAX_KEPT = 32;

        // Parented to `parent` at its origin and shown; null for a definition without an engaged
        // template.
        static engine::SceneObject* GetEngagedInstance(const GatherableDefinition& definition,
                                                       engine::Transform& parent);
        // False, and nothing done, when the definition has no pool (say, its scene's pools were
        // cleared meanwhile).
        static bool ReturnEngagedInstance(const GatherableDefinition& definition, engine::SceneObject& instance);
        static void ClearPools();
        static int PoolCount();
        // Pooled instances of the definition ready to be taken; 0 without a pool.
        static int PooledCount(const GatherableDefinition& definition);
    };

    ~Gatherable() override;

    float Health() const override { return _health; }
    bool IsAlive() const override { return _health > DEATH_HEALTH; }
    GatherableDefinition* Definition() const override { return _definition.Get(); }
    void SetDefinition(GatherableDefinition* definition) { _definition = definition; }
    void SetDormant(engine::SceneObject* dormant) { _dormant = dormant; }
    engine::Event<float, const DamageArgs&>& DamageReceived() override { return _damageReceived; }

    void ReceiveDamage(float damage, const DamageArgs& args) override;
    void EnableCollision(bool enable) override;
    glm::vec3 GetGatherPosition() const override;

    void EnableEngaged();
    void Respawn();
    void OnDayChanged(int32_t day, int32_t passedDays);

    engine::SceneObject* EngagedInstance() const { return _engagedInstance.Get(); }
    int32_t RespawnDaysLeft() const { return _respawnDaysLeft; }
    bool CountsDays() const { return _days.IsSubscribed(); }

    // Nothing while untouched at full health.
    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    void LoadMembers(const engine::SaveRecord& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void CountDays(int32_t days);
    // Back to the pool (or gone) with the dormant object shown.
    void ReleaseEngaged();
    void ShowDormant(bool show);

    engine::Ref<GatherableDefinition> _definition;
    // Shown while untouched; hidden while the engaged instance stands in for it.
    engine::Ref<engine::SceneObject> _dormant;
    // 0 to MAX_HEALTH; a scene may place one already worn.
    float _health = MAX_HEALTH;

    engine::Ref<engine::SceneObject> _engagedInstance;
    int32_t _respawnDaysLeft = 0;
    engine::Event<float, const DamageArgs&> _damageReceived;
    ClockSubscription _days{&ITimeManager::DayChanged};
};
