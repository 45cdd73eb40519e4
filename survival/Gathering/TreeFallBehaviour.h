#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "character/Character/ISceneBehaviour.h"
#include "character/Damage/DamageArgs.h"
#include "character/Motion/ShakeData.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Content/Template.h"
#include "engine/Core/Ref.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Rendering/ParticleSystem.h"
#include "engine/Routines/Routine.h"
#include "engine/Serialization/SaveRecord.h"
#include "foundation/Audio/AudioDataSO.h"
#include "foundation/SaveSystem/ISaveableComponent.h"
#include "foundation/SaveSystem/SaveRecords.h"
#include "foundation/Utilities/ColliderTriggerHandler.h"

class IGatherable;

// A tree's trunk: held in place while the tree stands, let go on the hit that fells it, and broken
// into logs where it lands.
class TreeFallBehaviour final : public SceneBehaviour, public ISaveableComponent {
    CAMPER_FIELDS(TreeFallBehaviour, SceneBehaviour, _fallingTree, _impactTrigger, _logMoldpiece, _logsCount,
                  _logsOffset, _treeImpactFX, _treeFallAudio, _treeImpactAudio, _shake)

public:
    // Seconds of fall before the trunk may count as landed by its own stillness.
    static constexpr float MIN_IMPACT_TRIGGER_TIME = 1.0f;
    // Metres from the trunk the impact shakes the players' view.
    static constexpr float SHAKE_RADIUS = 10.0f;
    // Seconds after which a trunk that keeps rolling counts as landed.
    static constexpr float MAX_FALL_TIME = 8.0f;
    // Impulse in N·s that scatters each log sideways.
    static constexpr float LOGS_FORCE = 50.0f;
    // Squared angular speed in (rad/s)² below which a trunk has come to rest.
    static constexpr float RESTING_ANGULAR_SPEED_SQR = 0.001f;
    // Seconds between the landing and the break into logs.
    static constexpr float IMPACT_DELAY = 0.1f;

    // The trunk's state while it falls; none once it has broken into logs.
    class SaveData final : public engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, Falling, Position, Rotation, Velocity, AngularVelocity)

    public:
        bool Falling = false;
        glm::vec3 Position{0.0f};
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 Velocity{0.0f};
        glm::vec3 AngularVelocity{0.0f};
    };

    void SetTrunk(engine::Rigidbody* trunk, ColliderTriggerHandler* impactTrigger) {
        _fallingTree = trunk;
        _impactTrigger = impactTrigger;
    }
    void SetLogs(engine::Template* logMoldpiece, int32_t count, float offset) {
        _logMoldpiece = logMoldpiece;
        _logsCount = count;
        _logsOffset = offset;
    }
    void SetShake(const ShakeData& shake) { _shake = shake; }

    // From the fall's start until the trunk has broken into logs.
    bool IsFalling() const { return _fallPending; }

    void OnDamage(float damage, const DamageArgs& args);

    // Nothing while the tree stands.
    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    void LoadMembers(const engine::SaveRecord& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HoldTrunk();
    void FreeTrunk();
    void EnableTrunkCollision(bool enable);
    void StopListeningForImpact();
    void Fall();
    engine::Routine C_Fall();
    void Impact();

    engine::Ref<engine::Rigidbody> _fallingTree;
    engine::Ref<ColliderTriggerHandler> _impactTrigger;
    // A log: a template whose root carries the log's rigid body.
    engine::Ref<engine::Template> _logMoldpiece;
    // Logs the trunk breaks into, a few more than a player carries in one go.
    int32_t _logsCount = 6;
    // Metres between logs along the trunk, about one log's length.
    float _logsOffset = 2.0f;
    // A template whose root's particles play at each log as it appears; none plays nothing.
    engine::Ref<engine::Template> _treeImpactFX;
    engine::Ref<AudioDataSO> _treeFallAudio;
    engine::Ref<AudioDataSO> _treeImpactAudio;
    ShakeData _shake;

    glm::vec3 _fallingTreeDefaultPosition{0.0f};
    engine::Ref<IGatherable> _gatherable;
    bool _isFalling = false;
    // The trunk was let go for this death; later hits on the stump leave it be.
    bool _trunkFreed = false;
    bool _fallPending = false;
    engine::EventToken _damageToken = 0;
    engine::EventToken _impactToken = 0;
    engine::RoutineHandle _fall;
};
