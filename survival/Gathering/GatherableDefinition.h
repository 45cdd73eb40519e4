#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Content/ImageAsset.h"
#include "engine/Content/Template.h"
#include "engine/Core/Ref.h"

// A kind of resource worn down with a gathering tool (a pine, a boulder): what it is called, the
// heavy instance swapped in on the first hit, and how many game days it takes to grow back.
class GatherableDefinition final : public engine::DataAsset {
    CAMPER_FIELDS(GatherableDefinition, engine::DataAsset, _gatherableName, _icon, _engagedMoldpiece, _respawnDays,
                  _gatherOffset, _gatherRadius)

public:
    const std::string& Name() const override { return _gatherableName; }
    void SetName(std::string name) override { _gatherableName = std::move(name); }
    engine::ImageAsset* Icon() const { return _icon.Get(); }
    engine::Template* EngagedMoldpiece() const { return _engagedMoldpiece.Get(); }
    void SetEngagedMoldpiece(engine::Template* moldpiece) { _engagedMoldpiece = moldpiece; }
    int32_t RespawnDays() const { return _respawnDays; }
    void SetRespawnDays(int32_t days) { _respawnDays = days; }
    const glm::vec3& GatherOffset() const { return _gatherOffset; }
    void SetGatherOffset(const glm::vec3& offset) { _gatherOffset = offset; }
    float GatherRadius() const { return _gatherRadius; }

private:
    std::string _gatherableName;
    engine::Ref<engine::ImageAsset> _icon;
    // The instance with the chop segments and the trunk, taken from a pool on the first hit.
    engine::Ref<engine::Template> _engagedMoldpiece;
    // Game days until a felled one stands again; 0 or less never comes back.
    int32_t _respawnDays = 1;
    // Metres, local to the gatherable: where tools aim and the health gauge sits (about chest height
    // on a trunk).
    glm::vec3 _gatherOffset{0.0f};
    // Metres around the gather position a tool's hit still counts; 0.35 is a trunk's girth.
    float _gatherRadius = 0.35f;
};
