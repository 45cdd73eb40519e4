/*
 * Holds the ambient, fog and sun values in one State per runtime, which the static getters and
 * setters read and write, and turns the fog values into a visible share with FogFactor(). Only the
 * intensity and density setters limit their input; the fog distances are stored as given, so
 * FogFactor() deals with an end at or before the start.
 */
#include "engine/Rendering/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"
#include "engine/Rendering/Light.h"

namespace engine {
namespace {

struct State {
    Color ambientSky = RenderSettings::DEFAULT_AMBIENT_SKY;
    Color ambientEquator = RenderSettings::DEFAULT_AMBIENT_EQUATOR;
    Color ambientGround = RenderSettings::DEFAULT_AMBIENT_GROUND;
    float ambientIntensity = 1.0f;
    bool fog = false;
    Color fogColor = RenderSettings::DEFAULT_FOG_COLOR;
    engine::FogMode fogMode = engine::FogMode::Linear;
    float fogStart = 0.0f;
    float fogEnd = RenderSettings::DEFAULT_FOG_END;
    float fogDensity = RenderSettings::DEFAULT_FOG_DENSITY;
    Ref<Light> sun;
};

// The runtime's: each new runtime starts from the defaults.
State& S() { return Service<State>(); }

}  // namespace

Color RenderSettings::AmbientSkyColor() { return S().ambientSky; }
void RenderSettings::SetAmbientSkyColor(const Color& color) { S().ambientSky = color; }
Color RenderSettings::AmbientEquatorColor() { return S().ambientEquator; }
void RenderSettings::SetAmbientEquatorColor(const Color& color) { S().ambientEquator = color; }
Color RenderSettings::AmbientGroundColor() { return S().ambientGround; }
void RenderSettings::SetAmbientGroundColor(const Color& color) { S().ambientGround = color; }
float RenderSettings::AmbientIntensity() { return S().ambientIntensity; }
// With 0 as the first argument a NaN is also stored as 0, because comparing with it is false and
// std::max then returns its first argument.
void RenderSettings::SetAmbientIntensity(float intensity) { S().ambientIntensity = std::max(0.0f, intensity); }

bool RenderSettings::Fog() { return S().fog; }
void RenderSettings::SetFog(bool on) { S().fog = on; }
Color RenderSettings::FogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(const Color& color) { S().fogColor = color; }
engine::FogMode RenderSettings::FogMode() { return S().fogMode; }
void RenderSettings::SetFogMode(engine::FogMode mode) { S().fogMode = mode; }
float RenderSettings::FogStartDistance() { return S().fogStart; }
void RenderSettings::SetFogStartDistance(float metres) { S().fogStart = metres; }
float RenderSettings::FogEndDistance() { return S().fogEnd; }
void RenderSettings::SetFogEndDistance(float metres) { S().fogEnd = metres; }
float RenderSettings::FogDensity() { return S().fogDensity; }
void RenderSettings::SetFogDensity(float density) { S().fogDensity = std::max(0.0f, density); }

Light* RenderSettings::Sun() { return S().sun.Get(); }
void RenderSettings::SetSun(Light* light) { S().sun = light; }

float RenderSettings::FogFactor(float distance) {
    const State& s = S();
    if (!s.fog) return 0.0f;
    // The share of the sample still seen through the fog; the result is what remains of 1.
    float clear = 1.0f;
    switch (s.fogMode) {
        case engine::FogMode::Linear:
            // A zero-length band is a wall: clear before it, full fog from it on.
            if (s.fogEnd <= s.fogStart) return distance >= s.fogEnd ? 1.0f : 0.0f;
            // Falls from 1 at the start to 0 at the end: with a band from 100 to 300, a distance
            // of 150 gives 150 / 200 = 0.75 clear, so 0.25 fog.
            clear = (s.fogEnd - distance) / (s.fogEnd - s.fogStart);
            break;
        case engine::FogMode::Exponential: clear = std::exp(-s.fogDensity * distance); break;
        case engine::FogMode::ExponentialSquared: {
            // Squaring keeps the near range clearer: density 0.01 at 50 m gives d = 0.5 and
            // exp(-0.25), about 0.78 clear, where the plain exponential leaves about 0.61.
            const float d = s.fogDensity * distance;
            clear = std::exp(-d * d);
            break;
        }
    }
    // The linear formula goes above 1 before the band and below 0 beyond it, so the clamp is what
    // holds the fog at none and at full there.
    return 1.0f - std::clamp(clear, 0.0f, 1.0f);
}

void RenderSettings::ResetToDefaults() {
    // Each runtime starts from the defaults, so settings never made have nothing to reset.
    if (State* state = FindService<State>()) *state = State{};
}

}  // namespace engine
