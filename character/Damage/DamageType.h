#pragma once

#include <cstdint>

// The kind of a hit; it picks surface effects, the damage sound and the camera shake.
enum class DamageType : uint8_t { Generic = 0, Cut = 1, Hit = 2, Stab = 3, Bullet = 4, Explosion = 5, Fire = 6, Gravity = 7 };

// How a hit counted.
enum class DamageResult : uint8_t { Normal = 0, Critical = 1, Fatal = 2, Ignored = 3 };
