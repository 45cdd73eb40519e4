#pragma once

namespace engine::Noise {

// Two-dimensional gradient noise, smooth and deterministic. Values lie in [0, 1] and centre on 0.5,
// which is also the value at every integer lattice point. The pattern repeats every 256 units.
float Perlin(float x, float y);

}  // namespace engine::Noise
