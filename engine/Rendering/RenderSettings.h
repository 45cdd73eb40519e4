#pragma once

#include "engine/Math/Color.h"

namespace engine {

class Light;

// The numbers are what content uses.
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// The scene-wide look every camera shares: ambient light from a sky/equator/ground gradient, and fog.
// Game code (a day-night cycle) changes these as it goes; a scene sets its own through a
// SceneRenderSettings component. Back to the defaults when the resource cache resets, with the runtime.
class RenderSettings {
public:
    // A soft daylight gradient at intensity 1; fog off, grey, linear from 0 to 300 m (about the far end
    // of a clearing), density 0.01 per metre (halves what is seen at about 70 m).
    static constexpr Color DEFAULT_AMBIENT_SKY{0.55f, 0.65f, 0.8f, 1.0f};
    static constexpr Color DEFAULT_AMBIENT_EQUATOR{0.45f, 0.45f, 0.42f, 1.0f};
    static constexpr Color DEFAULT_AMBIENT_GROUND{0.25f, 0.22f, 0.18f, 1.0f};
    static constexpr Color DEFAULT_FOG_COLOR{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr float DEFAULT_FOG_END = 300.0f;
    static constexpr float DEFAULT_FOG_DENSITY = 0.01f;

    // Light coming from above, from the horizon and from below; the shader blends them by the surface's
    // up-facing share and scales the result by the ambient intensity.
    static Color AmbientSkyColor();
    static void SetAmbientSkyColor(const Color& color);
    static Color AmbientEquatorColor();
    static void SetAmbientEquatorColor(const Color& color);
    static Color AmbientGroundColor();
    static void SetAmbientGroundColor(const Color& color);
    // Negative values are taken as 0.
    static float AmbientIntensity();
    static void SetAmbientIntensity(float intensity);

    static bool Fog();
    static void SetFog(bool on);
    static Color FogColor();
    static void SetFogColor(const Color& color);
    static engine::FogMode FogMode();
    static void SetFogMode(engine::FogMode mode);
    // Metres from the camera where linear fog begins and where it is full.
    static float FogStartDistance();
    static void SetFogStartDistance(float metres);
    static float FogEndDistance();
    static void SetFogEndDistance(float metres);
    // Per metre, for the exponential modes; negative values are taken as 0.
    static float FogDensity();
    static void SetFogDensity(float density);

    // How much of the fog a sample at `distance` metres shows, 0 to 1; 0 with fog off. The shaders
    // compute the same.
    static float FogFactor(float distance);

    // The directional light that stands for the sun (sky shading, the main shadow); none by default. A
    // light destroyed meanwhile reads as none.
    static Light* Sun();
    static void SetSun(Light* light);

    // The DEFAULT_ values above.
    static void ResetToDefaults();
};

}  // namespace engine
