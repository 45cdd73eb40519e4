#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "character/Character/ISceneBehaviour.h"
#include "character/Damage/DamageArgs.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Core/SceneObject.h"
#include "engine/Serialization/SaveRecord.h"
#include "foundation/SaveSystem/ISaveableComponent.h"

class IGatherable;

// The notches of a tree being chopped: as its health falls, segments on the side that was hit
// disappear, one per tenth of the health with ten segments.
class TreeChopBehaviour final : public SceneBehaviour, public ISaveableComponent {
    CAMPER_FIELDS(TreeChopBehaviour, SceneBehaviour, _segmentsRoot)

public:
    struct ChoppingSegment {
        engine::Ref<engine::SceneObject> Object;
        // Unit vector from the segment to the root; zero when they nearly coincide.
        glm::vec3 Normal{0.0f};
    };

    class SaveData final : public engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, ChoppedSegmentsCount, ChoppedInfo)

    public:
        int32_t ChoppedSegmentsCount = 0;
        // One per segment in child order: true for one still standing.
        std::vector<bool> ChoppedInfo;
    };

    void SetSegmentsRoot(engine::Transform* root) { _segmentsRoot = root; }
    const std::vector<ChoppingSegment>& ChoppingSegments() const { return _choppingSegments; }
    int32_t ChoppedSegmentsCount() const { return _choppedSegmentsCount; }
    int ShownSegmentsCount() const;

    void OnDamage(float damage, const DamageArgs& args);
    void UpdateChoppingSegments(const glm::vec3& hitPoint);

    // Nothing while no segment was chopped.
    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    void LoadMembers(const engine::SaveRecord& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ChopAll();

    engine::Ref<engine::Transform> _segmentsRoot;
    std::vector<ChoppingSegment> _choppingSegments;
    int32_t _choppedSegmentsCount = 0;
    engine::Ref<IGatherable> _gatherable;
    engine::EventToken _damageToken = 0;
};
