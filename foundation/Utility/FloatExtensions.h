#pragma once

// A random spread of a number.
class FloatExtensions {
public:
    // A random float from value × persc to value × (1 + persc), both ends included.
    static float Wave(float value, float persc);
};
