#pragma once

#include "character/Damage/DamageType.h"
#include "foundation/Surfaces/SurfaceEffectType.h"

class DamageTypeExtensions {
public:
    // The surface effect a hit of that kind leaves: cuts, blunt hits, stabs and bullets have their
    // own, everything else is a plain impact.
    static SurfaceEffectType GetSurfaceEffectType(DamageType damageType) {
        switch (damageType) {
            case DamageType::Cut: return SurfaceEffectType::Cut;
            case DamageType::Hit: return SurfaceEffectType::Hit;
            case DamageType::Stab: return SurfaceEffectType::Stab;
            case DamageType::Bullet: return SurfaceEffectType::Bullet;
            default: return SurfaceEffectType::Impact;
        }
    }
};
