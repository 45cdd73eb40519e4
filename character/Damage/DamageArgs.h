#pragma once

#include <glm/glm.hpp>

#include "character/Damage/DamageType.h"
#include "character/Damage/IDamageSource.h"
#include "engine/Core/Ref.h"

// The details of one hit: who dealt it, where, how hard and of which kind.
struct DamageArgs {
    // Tests false once the source is destroyed, so a hit kept by a listener never reaches a dead one.
    engine::Ref<IDamageSource> Source;
    glm::vec3 HitPoint{0};  // world position
    glm::vec3 HitForce{0};  // world direction times strength
    ::DamageType DamageType = ::DamageType::Generic;

    DamageArgs() = default;
    explicit DamageArgs(IDamageSource* source) : Source(source) {}
    explicit DamageArgs(::DamageType type) : DamageType(type) {}
    DamageArgs(::DamageType type, IDamageSource* source) : Source(source), DamageType(type) {}
    DamageArgs(const glm::vec3& hitPoint, const glm::vec3& hitForce, IDamageSource* source)
        : Source(source), HitPoint(hitPoint), HitForce(hitForce) {}
    DamageArgs(::DamageType type, const glm::vec3& hitPoint, const glm::vec3& hitForce, IDamageSource* source)
        : Source(source), HitPoint(hitPoint), HitForce(hitForce), DamageType(type) {}

    static const DamageArgs Default;
};

inline const DamageArgs DamageArgs::Default{};
